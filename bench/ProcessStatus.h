#pragma once

// A field of /proc/self/status in kB (VmRSS, VmHWM, …), or -1 when it is not there.
long statusKilobytes(const char* field);
