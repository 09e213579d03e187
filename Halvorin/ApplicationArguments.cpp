#include "ApplicationArguments.h"

#include <algorithm>

namespace {

bool namesPlatform(const std::string& argument) {
    return argument == "-platform" || argument == "--platform";
}

}  // namespace

ApplicationArguments::ApplicationArguments(int argc, char** argv,
                                           const std::string& default_platform)
    : arguments(argv, argv + argc) {
    // A platform named on the command line, or none to add, and the user's choice stands.
    if (!default_platform.empty() &&
        std::none_of(arguments.begin(), arguments.end(), namesPlatform)) {
        arguments.insert(arguments.end(), {"-platform", default_platform});
    }
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    argument_count = static_cast<int>(arguments.size());
    pointers.push_back(nullptr);
}
