#pragma once

#include <string>

// What the first-frame child prints at its first frame (FirstFrameClockPosix.cpp,
// FirstFrameClockWindows.cpp). On Linux, the monotonic clock in nanoseconds, which the parent
// compares with its own reading from just before the start. Under Wine, where a Linux parent's
// clock and the child's are not the same, the milliseconds since the system made the process.
std::string firstFrameStamp();

// The resident memory in kB, or -1 where it can't be read.
long residentKilobytes();
