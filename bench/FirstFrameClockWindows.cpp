/*
 * Dates the frame by subtracting the process's creation time from the current time, both as
 * FILETIME, and takes the memory from the working set.
 */
#include <windows.h>
// After windows.h, which it builds on.
#include <psapi.h>

#include <cstdio>

#include "FirstFrameClock.h"

namespace {

// 100 ns units since 1601, as Windows keeps the time of day.
unsigned long long ticks(const FILETIME& time) {
    // Widened before the shift, since a 32-bit value can't be shifted by 32.
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

std::string firstFrameStamp() {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    FILETIME created{}, ended{}, kernel{}, user{};
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user)) {
        return "-1";
    }
    char text[32];
    // 10,000 ticks make a millisecond, so a difference of 1,234,567 prints as 123.457.
    std::snprintf(text, sizeof text, "%.3f",
                  static_cast<double>(ticks(now) - ticks(created)) / 10'000.0);
    return text;
}

long residentKilobytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) {
        return -1;
    }
    return static_cast<long>(counters.WorkingSetSize / 1024);
}
