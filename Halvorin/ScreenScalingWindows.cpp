#include "ScreenScaling.h"

// Windows keeps the display setting's density for every screen (LogPixels, 96 at 100 %).
bool desktopLeavesDensityUnset() {
    return false;
}
