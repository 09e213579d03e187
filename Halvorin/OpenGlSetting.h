#pragma once

// The window draws with the raster engine alone. On X11, Qt's xcb plugin would still load the
// system's OpenGL driver at start-up, which costs more time and memory than the rest of the
// window; this keeps it from doing so unless the user chose a GL integration. Call it before the
// application object exists.
void leaveOpenGlUnloaded();
