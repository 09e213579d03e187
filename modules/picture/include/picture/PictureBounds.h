#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace picture {

// What one panel picture may cost. Every bound is checked against the file's header before the
// decoder allocates anything the size of the picture, so that no file the crawler can store keeps
// the window busy for long or takes much memory, whatever it declares. Each bound's value is held
// to the pictures' promise by rows of the hostile probe ("Picture at 300: …" and "at 600: …" in
// docs/performance.md), named beside it; docs/pictures.md tells how each was chosen.

// The crawler stores no body larger than this.
constexpr std::size_t most_file_bytes = 32u << 20;

// Pictures decoded whole at their full size (PNG, GIF, BMP and lossless WebP): 2048 × 2048, more
// than any website's picture of a plant, and less for the costlier kinds below. It keeps the
// costliest of them within the promise (rows "PNG 2048 x 2048 noise (pixel bound)", "interlaced
// PNG 2048 x 2048 noise", "BMP 2048 x 2048").
constexpr std::uint64_t most_whole_pixels = 4u << 20;

// GIF is read by Qt, which draws the first frame on a picture of the whole screen and keeps a copy
// for the next, the costliest kind a pixel (row "GIF 1773 x 1773 of 256 colours (GIF bound)").
constexpr std::uint64_t most_gif_pixels = 3u << 20;

// A run-length BMP's commands cost Qt's reader as much again as the pixels they draw, even those
// that draw nothing past a row's end: 1448 x 1448, a size no such picture on the web reaches (row
// "BMP 1448 x 1448 of run-length commands to its bound").
constexpr std::uint64_t most_run_length_bmp_pixels = 2u << 20;

// What such a picture may take decoded, with its copy in the layout the Lanczos step reads: 16-bit
// samples take three times what 8-bit ones do.
constexpr std::uint64_t most_whole_bytes = 32u << 20;

// Lossy WebP, scaled down while it is decoded, so only its decoding time grows with its size: a
// phone's 4032 × 3024 photo fits.
constexpr std::uint64_t most_scaled_webp_pixels = 12u << 20;

// Decoding a lossy WebP costs a little a pixel and far more a byte of a photo's detail, so its
// bytes are bounded too, well above what a photo at the encoder's usual quality takes at the pixel
// bound (rows "lossy WebP 4096 x 3072 photo-like (pixel and byte bounds)", "lossy WebP of one byte
// past its byte bound").
constexpr std::size_t most_lossy_webp_bytes = 5u << 19;

// A lossless WebP names its groups of prefix codes in a map read before its pixels, and libwebp
// reads and builds every group named there before the first pixel, whatever the pixels use, at a
// cost a group (lossless_webp_group_ns below). libwebp's encoder writes a few hundred groups for a
// detailed picture of 2048 × 2048, and below a thousand for a collage of a thousand distinct
// squares (row "lossless WebP 340 x 340 noise through 1024 groups … (group bound)").
constexpr std::uint32_t most_webp_code_groups = 1024;

// Lossless WebP holds drawings and screenshots, seldom this large: 1448 x 1448.
constexpr std::uint64_t most_lossless_webp_pixels = 2u << 20;

// What a lossless WebP may be expected to cost, in ns: a pixel through codes of every symbol; each
// group a row of squares uses, whose codes are then brought into the processor's cache again; and
// the building of each group. The coefficients are those of the costliest streams measured (rows
// "lossless WebP 1448 x 1448 noise through one group …", "lossless WebP 1120 x 1120 noise through
// 256 groups … (expected cost)"). libwebp's encoder makes squares of 32 or 64 pixels with at most
// 32 groups on a row, so its own costliest picture, noise at the pixel bound, stays within the
// limit (row "lossless WebP 1448 x 1448 noise (lossless bound)"), which leaves room for what a
// panel of 600 adds (the same rows at 600). The pixels of a lossy picture's lossless opacity are
// not counted: its bytes bound them.
constexpr std::uint64_t lossless_webp_pixel_ns = 70;
constexpr std::uint64_t lossless_webp_row_group_ns = 12'000;
constexpr std::uint64_t lossless_webp_group_ns = 90'000;
constexpr std::uint64_t most_lossless_webp_ns = 170'000'000;

// JPEG, shrunk by up to 8 per axis while decoding, where a block costs little more than its bytes:
// a 48-megapixel camera's photos fit.
constexpr std::uint64_t most_jpeg_pixels = 64u << 20;

// The most a JPEG decoder may hold for one picture: a progressive JPEG keeps the coefficients of
// every block of the whole picture, 36 MB for a phone's 12-megapixel photo. Each of its scans then
// passes over all of them, which is what keeps this bound near that photo (row "progressive JPEG
// 4064 x 3072 noise, 4:2:0 (coefficient bound)").
constexpr std::uint64_t most_working_bytes = 36u << 20;

// A progressive JPEG passes over every coefficient once per scan; encoders write about ten.
constexpr int most_jpeg_scans = 100;

// Shrinking on load saves a JPEG decoder its pixel work but not its entropy decoding, which grows
// with its bytes: this keeps the costliest single-scan JPEG within the promise (row "JPEG 4096 x
// 3200 noise, q95 (near the byte bound)"), far above what a 12-megapixel photo takes.
constexpr std::size_t most_jpeg_bytes = 16u << 20;

// Arithmetic coding, which the web does not use, costs far more a byte than Huffman coding does
// (row "arithmetic-coded JPEG 1024 x 768 noise, q95 (arithmetic byte bound)").
constexpr std::size_t most_arithmetic_jpeg_bytes = 1u << 20;

// A progressive JPEG costs about twice that a byte, and more for every scan over the whole picture.
// Its scans are read only as far as this many bytes of the file; what follows refines detail that
// a picture shrunk to the panel no longer shows.
constexpr std::size_t most_scan_bytes_read = 1u << 20;

// What reading a progressive JPEG's scans may cost, in blocks visited over all its scans, counted
// row by row as they are read: the usual ten scans of a picture at the coefficient bound visit
// about 1.8 million. A file of many scans that each touch the whole picture stops here, and is
// drawn from what was read, as it is at the byte bound (rows "progressive grey JPEG 4096 x 4096 of
// 2000 refinement scans", "progressive JPEG 4032 x 3024 noise, 4:2:0").
constexpr std::uint64_t most_scan_blocks_read = 3u << 20;

// What decoding one picture may spend of its thread's processor time, checked inside the decoders'
// loops (libjpeg's rows and scans, libwebp's pieces of input, libpng's): twice what the bounds
// above keep the costliest known files within, so that no ordinary picture meets it even on a
// slower machine, while a costly kind that none of them foresaw still ends. Qt's GIF and BMP
// readers, which read whole, are bounded by pixels alone.
constexpr std::chrono::milliseconds most_decoding_time{500};

}  // namespace picture
