#pragma once

#include <chrono>

#include "WorkBudget.h"

namespace picture {

// A budget no test's picture spends, for tests of what a decoder makes rather than of when it
// stops.
inline WorkBudget ampleBudget() {
    return WorkBudget(std::chrono::hours(1));
}

}  // namespace picture
