#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A program the test starts and may kill outright (SIGKILL; TerminateProcess on Windows), leaving
// it no chance to finish what it was writing, as a power cut would.
class ChildProcess {
public:
    struct Exit {
        bool killed = false;  // ended by kill(), not on its own
        int status = -1;      // the exit status when it ended on its own
    };

    // Throws std::runtime_error when the program cannot be started.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    // Kills a child that still runs, so that no test leaves one behind.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void kill();
    Exit wait();
    // nullopt when the child still runs after `limit`.
    std::optional<Exit> waitFor(std::chrono::milliseconds limit);

private:
    std::optional<Exit> poll();

    std::intptr_t process = -1;  // a pid, or a Windows process HANDLE
    std::optional<Exit> ended;
};

// Removes a variable from this process's environment, which children inherit.
void unsetEnvironmentVariable(const char* name);

// Makes every program this process starts from now on end when it ends, crash included. Windows
// only: there a child inherits the test's output handles, so one left running keeps ctest waiting
// for the crashed test's output. (On Linux a test's children do not hold its output.)
void endChildrenWithThisProcess();
