#pragma once

// Has Qt scale the whole window by each screen's density, so that text, widgets and the picture
// panel grow together. Call it before the application object exists; a user's QT_SCALE_FACTOR and
// QT_SCREEN_SCALE_FACTORS still apply on top.
void scaleWithTheScreen();
