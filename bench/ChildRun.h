#pragma once

#include <string>
#include <vector>

// The clock the start-up children report their first frame on, in nanoseconds.
long long monotonicNanoseconds();

// What a child wrote on its standard output, and when it was started on monotonicNanoseconds.
struct ChildRun {
    long long started_ns = 0;
    std::string output;
    bool succeeded = false;  // exited, with status 0
};

// Starts argv[0] with `argv` and `environment` (each "NAME=value"), reads its standard output to
// the end and waits for it. Throws std::runtime_error when it can't be started.
ChildRun runAndRead(std::vector<std::string> argv, std::vector<std::string> environment);
