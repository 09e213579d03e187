/*
 * Adds the calling thread's kernel and user time, since both are processor time it has spent.
 */
#include <windows.h>

#include <cstdint>

#include "workbudget/WorkBudget.h"

namespace workbudget {

namespace {

// The high half is widened to 64 bits before the shift, which would otherwise lose it.
std::uint64_t ticks(FILETIME time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

}  // namespace

std::chrono::nanoseconds threadProcessorTime() {
    FILETIME created{};
    FILETIME ended{};
    FILETIME in_kernel{};
    FILETIME in_user{};
    GetThreadTimes(GetCurrentThread(), &created, &ended, &in_kernel, &in_user);
    // Counted in ticks of 100 ns.
    return std::chrono::nanoseconds((ticks(in_kernel) + ticks(in_user)) * 100);
}

}  // namespace workbudget
