#pragma once

// Has Qt scale the whole window by each screen's density, so that text, widgets and the picture
// panel grow together. Call it before the application object exists; a user's QT_SCALE_FACTOR and
// QT_SCREEN_SCALE_FACTORS still apply on top.
void scaleWithTheScreen();

// As scaleWithTheScreen(), where the desktop sets the screens' density; on an X display whose
// desktop sets none, leaves the window at 100 %, drawn as every other program there draws.
void scaleAsTheDesktopSays();

// True on an X display whose desktop sets no density (no Xft.dpi among the server's resources),
// where Qt would take one from the screen's reported size; false where there is no X server, and
// on Windows, whose display setting always gives one. Platform file.
bool desktopLeavesDensityUnset();
