#include "TextFold.h"

#include "namesearch/HanReadings.h"

namespace namesearch {

char32_t foldCase(char32_t character) {
    if (character >= U'A' && character <= U'Z') {
        return character - U'A' + U'a';
    }
    if (character >= U'Ａ' && character <= U'Ｚ') {
        return character - U'Ａ' + U'a';
    }
    if (character >= U'ａ' && character <= U'ｚ') {
        return character - U'ａ' + U'a';
    }
    return character;
}

std::u32string foldCase(std::u32string text) {
    for (char32_t& character : text) {
        character = foldCase(character);
    }
    return text;
}

std::u32string simplify(std::u32string text) {
    for (char32_t& character : text) {
        character = han::simplifiedOf(character);
    }
    return text;
}

}  // namespace namesearch
