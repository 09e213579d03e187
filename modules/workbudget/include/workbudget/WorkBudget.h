#pragma once

#include <chrono>

namespace workbudget {

// The processor time the calling thread has spent, which load elsewhere on the machine does not
// add to.
std::chrono::nanoseconds threadProcessorTime();

// What one piece of work on hostile input (decoding a picture, parsing a page) may spend of its
// thread's processor time. The bounds checked before the work keep every kind of costly input we
// know of well within it; the work's own loops check it too, so that a kind nobody thought of
// still ends.
class WorkBudget {
public:
    explicit WorkBudget(std::chrono::nanoseconds allowed)
        : ends_at(threadProcessorTime() + allowed) {}

    bool spent() const { return threadProcessorTime() >= ends_at; }

private:
    std::chrono::nanoseconds ends_at;
};

}  // namespace workbudget
