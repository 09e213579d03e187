#include "Utf8Encode.h"

std::size_t utf8Length(char32_t character) {
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

void appendUtf8(std::string& text, char32_t character) {
    const std::size_t length = utf8Length(character);
    if (length == 1) {
        text.push_back(static_cast<char>(character));
        return;
    }
    static constexpr unsigned char lead_bits[] = {0, 0, 0xC0, 0xE0, 0xF0};
    char bytes[4];
    for (std::size_t k = length - 1; k > 0; --k) {
        bytes[k] = static_cast<char>(0x80u | (character & 0x3Fu));
        character >>= 6;
    }
    bytes[0] = static_cast<char>(lead_bits[length] | character);
    text.append(bytes, length);
}
