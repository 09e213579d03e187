#pragma once

// On Windows, makes the application font fall back, character by character, on fonts that hold
// the window's Chinese texts and its rating symbols; elsewhere fontconfig does that, and this does
// nothing.
void useWindowsFonts();
