/*
 * Checks isWindowsFileName against a table that pairs each name with the expected verdict, so
 * another case needs only another row.
 */
#include "WindowsNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace entrystore {

namespace {

TEST(WindowsNames, RefusesDeviceNamesTrailingDotsAndBlanksAndReservedCharacters) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // The rows refuse a device name in mixed case or before an extension, even with a blank
    // between ("NUL .txt"), but accept it inside a longer stem ("CON-a.txt"). "\xC2\xB9" is a
    // superscript one in UTF-8. "a\x1F" and "b" are separate literals because the hex escape would
    // otherwise take the "b" as another digit.
    const std::vector<Case> cases = {
        {"玉露", true},
        {"Echeveria-Lola", true},
        {"a.b", true},
        {".hidden", true},
        {"CONSOLE", true},
        {"COM0", true},
        {"COM10", true},
        {"LPT", true},
        {"xCON", true},
        {"NUL_", true},
        {"CON-a.txt", true},
        {"CON", false},
        {"con", false},
        {"Prn", false},
        {"aux.jpg", false},
        {"NUL.tar.gz", false},
        {"NUL .txt", false},
        {"COM1", false},
        {"com9.x", false},
        {"LPT5", false},
        {"COM\xC2\xB9", false},
        {"CONOUT$", false},
        {"a.", false},
        {"a ", false},
        {"熊童子 ", false},
        {"..", false},
        {"a<b", false},
        {"a>b", false},
        {"a\"b", false},
        {"a|b", false},
        {"a?b", false},
        {"a*b", false},
        {"a\tb", false},
        {"a\x1F"
         "b",
         false},
        {"", false},
    };
    for (const Case& c : cases) {
        // PrintToString quotes and escapes the name, so a failure shows a trailing blank or a
        // control character; EXPECT_EQ lets the remaining rows run.
        EXPECT_EQ(isWindowsFileName(c.name), c.accepted) << testing::PrintToString(c.name);
    }
}

}  // namespace

}  // namespace entrystore
