#pragma once

#include <cstddef>
#include <cstdint>

// What one panel picture may cost. Every bound is checked against the file's header before the
// decoder allocates anything the size of the picture, so that no file the crawler can store keeps
// the window busy for long or takes much memory, whatever it declares.

// The crawler stores no body larger than this.
constexpr std::size_t kMostFileBytes = 32u << 20;

// Pictures decoded whole at their full size (PNG, GIF, BMP and lossless WebP): 4096 × 2048, which
// a 4K screen's 3840 × 2160 fits.
constexpr std::uint64_t kMostWholePixels = 8u << 20;

// Lossy WebP, scaled down while it is decoded, so only its decoding time grows with its size: a
// phone's 4032 × 3024 photo fits.
constexpr std::uint64_t kMostScaledWebpPixels = 16u << 20;

// JPEG, shrunk by up to 8 per axis while decoding, where a block costs little more than its bytes:
// a 48-megapixel camera's photos fit.
constexpr std::uint64_t kMostJpegPixels = 64u << 20;

// The most any decoder may hold for one picture: its decoded pixels, a progressive JPEG's
// coefficients of the whole picture, the whole picture of an interlaced PNG or a lossless WebP.
constexpr std::uint64_t kMostWorkingBytes = 64u << 20;

// A progressive JPEG passes over every coefficient once per scan; encoders write about ten.
constexpr int kMostJpegScans = 100;
