// Arbitrary bytes as a page body served in GBK.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "crawler/GbkDecoder.h"

using crawler::decodeGbk;

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

bool startsWithReplacement(std::string_view text) {
    return text.substr(0, replacement.size()) == replacement;
}

// The decoding rule applied one character at a time, each pair decoded on its own: too short for
// the decoder's eight-byte ASCII path, so this checks that path and the stepping around it.
std::string decodeByCharacter(std::string_view bytes) {
    std::string out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++at;
            continue;
        }
        if (byte >= 0x81 && byte <= 0xFE && at + 1 < bytes.size()) {
            const std::string pair = decodeGbk(bytes.substr(at, 2));
            if (!startsWithReplacement(pair)) {
                out += pair;
                at += 2;
                continue;
            }
        }
        out += replacement;
        ++at;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::asBytes(data, size);
    const std::string text = decodeGbk(bytes);
    FUZZ_CHECK(fuzz::isWellFormedUtf8(text));
    FUZZ_CHECK(text.size() <= 3 * bytes.size());
    FUZZ_CHECK(text == decodeByCharacter(bytes));
    return 0;
}
