/*
 * Checks how ApplicationArguments extends a command line with a default platform. Each case passes
 * through handedOver(), which builds a C-style argv, and the resulting list is compared with the
 * expected one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationArguments.h"

namespace {

using Arguments = std::vector<std::string>;

// Taken by value so that argv can point into writable strings that live until the result is copied
// out.
Arguments handedOver(Arguments given, const std::string& default_platform) {
    std::vector<char*> argv;
    for (std::string& argument : given) {
        argv.push_back(argument.data());
    }
    ApplicationArguments arguments(static_cast<int>(argv.size()), argv.data(), default_platform);
    // The argv built above has no closing null, so the one required here must come from the class.
    EXPECT_EQ(arguments.values()[arguments.count()], nullptr);
    return Arguments(arguments.values(), arguments.values() + arguments.count());
}

TEST(ApplicationArguments, APlatformIsAddedOnlyWhereTheUserNamesNone) {
    const std::string dark = "windows:darkmode=2";
    const struct {
        Arguments given;
        std::string default_platform;
        Arguments expected;
    } cases[] = {
        {{"Halvorin"}, dark, {"Halvorin", "-platform", dark}},
        {{"Halvorin", "-style", "fusion"},
         dark,
         {"Halvorin", "-style", "fusion", "-platform", dark}},
        {{"Halvorin", "-platform", "offscreen"}, dark, {"Halvorin", "-platform", "offscreen"}},
        {{"Halvorin", "--platform", "windows:fontengine=freetype"},
         dark,
         {"Halvorin", "--platform", "windows:fontengine=freetype"}},
        {{"Halvorin", "-reverse"}, "", {"Halvorin", "-reverse"}},
        {{"Halvorin"}, "", {"Halvorin"}},
    };
    // The default is added at the end, after other options. A platform given with one dash or two
    // suppresses it, and an empty default adds nothing.
    for (const auto& example : cases) {
        EXPECT_EQ(handedOver(example.given, example.default_platform), example.expected)
            << example.given.size() << " arguments, default " << example.default_platform;
    }
}

}  // namespace
