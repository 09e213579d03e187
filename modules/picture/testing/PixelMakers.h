#pragma once

#include <QColor>

#include "picture/PixelBuffer.h"

namespace picturemakers {

// Pixels of the kinds the tests and benchmarks encode.
picture::PixelBuffer flatPixels(int width, int height, QColor colour, int alpha = 255);
// Every sample drawn at random, the same for the same seed: what compresses worst.
picture::PixelBuffer noisePixels(int width, int height, int bands, unsigned seed = 7);
// Gradients under fine noise, a photo's mix: full noise would overflow a lossy WebP's first
// partition.
picture::PixelBuffer photoLikePixels(int width, int height);

}  // namespace picturemakers
