/*
 * Counts whole nanoseconds in 64 bits for the stamp, and takes the memory from VmRSS.
 */
#include <ctime>

#include "FirstFrameClock.h"
#include "ProcessStatus.h"

std::string firstFrameStamp() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::to_string(static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
}

long residentKilobytes() {
    return statusKilobytes("VmRSS");
}
