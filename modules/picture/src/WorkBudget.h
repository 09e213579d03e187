#pragma once

#include <chrono>

namespace picture {

// The processor time the calling thread has spent, which load elsewhere on the machine does not
// add to.
std::chrono::nanoseconds threadProcessorTime();

// What decoding one picture may spend of its thread's processor time. The bounds checked before
// decoding keep every kind of costly file we know of well within it; the decoders' own loops check
// it too, so that a kind nobody thought of still ends.
class WorkBudget {
public:
    explicit WorkBudget(std::chrono::nanoseconds allowed)
        : ends_at(threadProcessorTime() + allowed) {}

    bool spent() const { return threadProcessorTime() >= ends_at; }

private:
    std::chrono::nanoseconds ends_at;
};

}  // namespace picture
