/*
 * Judges a name by its bytes alone, without asking the system, so the answer is the same on every
 * platform. Cheap checks of the last byte and of each character come first; the device name
 * comparison, which copies the stem, runs last.
 */
#include "WindowsNames.h"

#include <algorithm>
#include <array>
#include <string>

namespace entrystore {

namespace {

constexpr std::string_view refused_characters = "<>\"|?*";

// ASCII only and independent of locale, so the bytes of UTF-8 sequences pass unchanged.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The device names open in every folder. Windows also counts the superscript digits as COM and LPT
// numbers, and ignores blanks before an extension ("NUL .txt" is NUL).
bool isDeviceName(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    // For a stem of blanks only, npos + 1 wraps to 0 and the whole stem is erased, matching no
    // device.
    stem.erase(stem.find_last_not_of(' ') + 1);
    std::transform(stem.begin(), stem.end(), stem.begin(), upper);
    static const std::array<std::string_view, 6> plain = {"CON", "PRN",    "AUX",
                                                          "NUL", "CONIN$", "CONOUT$"};
    if (std::find(plain.begin(), plain.end(), stem) != plain.end()) {
        return true;
    }
    if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0)) {
        return false;
    }
    const std::string_view number = std::string_view(stem).substr(3);
    static const std::array<std::string_view, 3> superscripts = {"\xC2\xB9", "\xC2\xB2",
                                                                 "\xC2\xB3"};
    // "COM1" matches, while "COM0" and "COM10" are ordinary names.
    return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') ||
           std::find(superscripts.begin(), superscripts.end(), number) != superscripts.end();
}

}  // namespace

bool isWindowsFileName(std::string_view name) {
    if (name.empty() || name.back() == '.' || name.back() == ' ') {
        return false;
    }
    const bool has_refused_character = std::any_of(name.begin(), name.end(), [](char c) {
        // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative and refuse
        // them as control characters.
        return static_cast<unsigned char>(c) < 0x20 ||
               refused_characters.find(c) != std::string_view::npos;
    });
    return !has_refused_character && !isDeviceName(name);
}

}  // namespace entrystore
