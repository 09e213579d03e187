#include "workbudget/WorkBudget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace workbudget {

namespace {

TEST(WorkBudget, IsSpentOnlyOnceTheThreadHasWorkedItsTime) {
    const WorkBudget budget(std::chrono::milliseconds(20));
    // Waiting spends no processor time, so load elsewhere on the machine stops no
    // work.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(budget.spent());
    const auto started = threadProcessorTime();
    volatile unsigned sum = 0;
    while (threadProcessorTime() - started < std::chrono::milliseconds(30)) {
        for (unsigned i = 0; i < 10000; ++i) {
            sum = sum + i;
        }
    }
    EXPECT_TRUE(budget.spent());
}

}  // namespace

}  // namespace workbudget
