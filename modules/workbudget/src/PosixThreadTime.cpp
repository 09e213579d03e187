/*
 * Reads the calling thread's own processor clock and joins its seconds and nanoseconds into one
 * count.
 */
#include <time.h>

#include "workbudget/WorkBudget.h"

namespace workbudget {

std::chrono::nanoseconds threadProcessorTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace workbudget
