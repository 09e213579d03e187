#pragma once

#include <string>
#include <vector>

// The command line QApplication is given: the process's own, with a platform for Qt added when the
// user names none. QApplication keeps pointers into it and takes its own options out, so it must
// outlive the application object.
class ApplicationArguments {
public:
    // An empty `default_platform` leaves the choice to Qt.
    ApplicationArguments(int argc, char** argv, const std::string& default_platform);
    ApplicationArguments(const ApplicationArguments&) = delete;
    ApplicationArguments& operator=(const ApplicationArguments&) = delete;

    int& count() { return argument_count; }
    char** values() { return pointers.data(); }

private:
    std::vector<std::string> arguments;
    std::vector<char*> pointers;
    int argument_count;
};

// The platform, with its options, this system's build runs on unless told otherwise; empty where
// Qt's own default serves.
std::string defaultPlatform();
