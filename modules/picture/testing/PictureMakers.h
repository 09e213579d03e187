#pragma once

// Pictures made at run time for the tests, the benchmarks and the fuzzing seeds: each format's
// writer and the pixels they encode. The hostile ones are in HostilePictures.h.
#include "PictureWriters.h"
#include "PixelMakers.h"
