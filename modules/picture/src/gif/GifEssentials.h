#pragma once

#include <string>
#include <string_view>

namespace picture {

// The GIF a panel reads: the header and global palette, the first frame (with the transparency
// that precedes it) and the trailer. Comments, application data and every later frame are left
// out, and the first frame's compressed data ends with the code that completes its pixels:
// Qt's reader would otherwise go on decoding whatever follows, and one code can stand for
// thousands of pixels. Throws PictureError when the blocks are not laid out as a GIF's or hold no
// frame; a frame cut short keeps the data it holds.
std::string gifEssentials(std::string_view bytes);

}  // namespace picture
