#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "picture/PixelBuffer.h"

namespace picture {

// What resizing keeps from one picture to the next: the filter's weights for the sizes it met,
// and the buffers between its passes, already mapped (up to a few MB). Pictures made one after
// another with the same memory cost less than with a fresh one each time; one memory serves one
// thread at a time.
class ResizeMemory {
public:
    ResizeMemory();
    ~ResizeMemory();
    ResizeMemory(const ResizeMemory&) = delete;
    ResizeMemory& operator=(const ResizeMemory&) = delete;

    struct Kept;
    std::unique_ptr<Kept> kept;
};

// Resizes a picture of width × height pixels of `bands` interleaved 8-bit channels, rows packed
// without padding, to out_width × out_height with a three-lobe Lanczos filter, each axis on its
// own. On an axis that shrinks the filter widens by the same factor, so every source pixel counts
// and nothing aliases; beyond the edges the edge pixels repeat.
PixelBuffer lanczosResize(const std::uint8_t* pixels, int width, int height, int bands,
                          int out_width, int out_height, ResizeMemory& memory);
// The same with a memory of its own.
PixelBuffer lanczosResize(const std::uint8_t* pixels, int width, int height, int bands,
                          int out_width, int out_height);

// Takes row `y` of a resized picture, its width × bands bytes valid only during the call.
using RowTaker = std::function<void(const std::uint8_t* row, int y)>;

// lanczosResize with each row of the result handed to take_row, top to bottom, as it is made:
// whatever the caller makes of the rows needs no buffer of the whole result.
void lanczosResizeRows(const std::uint8_t* pixels, int width, int height, int bands, int out_width,
                       int out_height, const RowTaker& take_row, ResizeMemory& memory);

// Writes up to `count` of a picture's next rows, packed, from `into` on, and returns how many it
// wrote, at least one.
using RowReader = std::function<int(std::uint8_t* into, int count)>;

// The first pass of lanczosResize for a picture whose rows arrive top to bottom, as a decoder makes
// them: its height resized to out_height when that shrinks it, holding only the rows the filter's
// window still needs, never the whole picture; otherwise the picture as it arrived. lanczosResize
// of the result to the final size makes what lanczosResize of the whole picture makes. Throws
// PictureError when the rows end early, and whatever read_rows throws.
PixelBuffer lanczosShrinkRows(const RowReader& read_rows, int width, int height, int bands,
                              int out_height, ResizeMemory& memory);

}  // namespace picture
