#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace picture {

// What one panel picture may cost. Every bound is checked against the file's header before the
// decoder allocates anything the size of the picture, so that no file the crawler can store keeps
// the window busy for long or takes much memory, whatever it declares.

// The crawler stores no body larger than this.
constexpr std::size_t most_file_bytes = 32u << 20;

// Pictures decoded whole at their full size (PNG, GIF, BMP and lossless WebP): 2048 × 2048, more
// than any website's picture of a plant, and less for the costlier kinds below. Their decoders take
// about 40 to 70 ns a pixel at worst, so this is what keeps the costliest of them near a quarter of
// a second.
constexpr std::uint64_t most_whole_pixels = 4u << 20;

// GIF is read by Qt, which draws the first frame on a picture of the whole screen and keeps a copy
// for the next: about 50 to 65 ns a pixel, the costliest of them, so it keeps to 1773 x 1773.
constexpr std::uint64_t most_gif_pixels = 3u << 20;

// A run-length BMP's commands cost Qt's reader as much again as the pixels they draw, even those
// that draw nothing past a row's end: 1448 x 1448, a size no such picture on the web reaches.
constexpr std::uint64_t most_run_length_bmp_pixels = 2u << 20;

// What such a picture may take decoded, with its copy in the layout the Lanczos step reads: 16-bit
// samples take three times what 8-bit ones do.
constexpr std::uint64_t most_whole_bytes = 32u << 20;

// Lossy WebP, scaled down while it is decoded, so only its decoding time grows with its size: a
// phone's 4032 × 3024 photo fits.
constexpr std::uint64_t most_scaled_webp_pixels = 12u << 20;

// Decoding a lossy WebP takes about 3 ns a pixel and up to 60 ns a byte, what a photo's detail
// costs at two bits a pixel: 4096 x 3072 in 3.1 MB took 225 ms, in 4.1 MB up to 325. This keeps
// the costliest near 200 ms at the pixel bound, where a photo at the encoder's usual quality takes
// 1 to 2 MB.
constexpr std::size_t most_lossy_webp_bytes = 5u << 19;

// A lossless WebP names its groups of prefix codes in a map read before its pixels, and libwebp
// reads and builds every group named there before the first pixel, whatever the pixels use: up to
// 90 µs and 20 KB a group when each group's codes hold every symbol of the largest colour cache's
// alphabet. libwebp's encoder writes a few hundred groups for a detailed picture of 2048 × 2048,
// and below a thousand for a collage of a thousand distinct squares.
constexpr std::uint32_t most_webp_code_groups = 1024;

// Lossless WebP holds drawings and screenshots, seldom this large: 1448 x 1448.
constexpr std::uint64_t most_lossless_webp_pixels = 2u << 20;

// What a lossless WebP may be expected to cost, in ns, from the costliest streams measured: 70 a
// pixel through codes of every symbol; 12,000 for each group a row of squares uses, whose codes
// are then brought into the processor's cache again; and the building of each group. Noise of
// 1448 x 1448 through one group is expected at 150 ms; the same through a thousand groups, 64 on
// each row, at 410 ms, and took 415. libwebp's encoder makes squares of 32 or 64 pixels with at
// most 32 groups on a row, which keeps what they bring in below 20 ms even at 1448 x 1448, so
// its costliest picture, noise at the pixel bound, is expected at 150 ms and allowed. The limit
// leaves room for what a panel of 600 adds, 30 to 40 ms. The pixels of a lossy picture's lossless
// opacity are not counted: its bytes bound them.
constexpr std::uint64_t lossless_webp_pixel_ns = 70;
constexpr std::uint64_t lossless_webp_row_group_ns = 12'000;
constexpr std::uint64_t lossless_webp_group_ns = 90'000;
constexpr std::uint64_t most_lossless_webp_ns = 170'000'000;

// JPEG, shrunk by up to 8 per axis while decoding, where a block costs little more than its bytes:
// a 48-megapixel camera's photos fit.
constexpr std::uint64_t most_jpeg_pixels = 64u << 20;

// The most a JPEG decoder may hold for one picture: a progressive JPEG keeps the coefficients of
// every block of the whole picture, 36 MB for a phone's 12-megapixel photo. Each of its scans then
// passes over all of them, which is what keeps this bound near that photo.
constexpr std::uint64_t most_working_bytes = 36u << 20;

// A progressive JPEG passes over every coefficient once per scan; encoders write about ten.
constexpr int most_jpeg_scans = 100;

// Shrinking on load saves a JPEG decoder its pixel work but not its entropy decoding, which takes
// about 15 ns a byte: this keeps the costliest single-scan JPEG near a quarter of a second, where a
// 12-megapixel photo takes 3 to 8 MB.
constexpr std::size_t most_jpeg_bytes = 16u << 20;

// Arithmetic coding, which the web does not use, costs about ten times what Huffman coding does a
// byte.
constexpr std::size_t most_arithmetic_jpeg_bytes = 1u << 20;

// A progressive JPEG costs about twice that a byte, and more for every scan over the whole picture.
// Its scans are read only as far as this many bytes of the file; what follows refines detail that
// a picture shrunk to the panel no longer shows.
constexpr std::size_t most_scan_bytes_read = 1u << 20;

// What reading a progressive JPEG's scans may cost, in blocks visited over all its scans, counted
// row by row as they are read: about 40 ns each, and the usual ten scans of a picture at the
// coefficient bound visit about 1.8 million. A file of many scans that each touch the whole
// picture stops here, and is drawn from what was read, as it is at the byte bound.
constexpr std::uint64_t most_scan_blocks_read = 3u << 20;

// What decoding one picture may spend of its thread's processor time, checked inside the decoders'
// loops (libjpeg's rows and scans, libwebp's pieces of input, libpng's): twice what the bounds
// above keep the costliest known files within, so that no ordinary picture meets it even on a
// slower machine, while a costly kind that none of them foresaw still ends. Qt's GIF and BMP
// readers, which read whole, are bounded by pixels alone.
constexpr std::chrono::milliseconds most_decoding_time{500};

}  // namespace picture
