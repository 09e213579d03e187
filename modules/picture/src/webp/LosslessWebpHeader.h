#pragma once

#include <cstdint>
#include <string_view>

namespace picture {

// What the map of groups of a lossless stream names: how many groups, and how many each row of
// its squares uses, summed over the rows.
struct CodeGroups {
    std::uint32_t named = 0;
    std::uint64_t row_uses = 0;
};

// How many groups of prefix codes libwebp will read and build before the first pixel of a WebP's
// lossless streams, and how many their rows of squares use, the largest of each: the picture of a
// "VP8L" chunk, and the opacity of an "ALPH" chunk that is compressed losslessly, whose size is the
// picture's, width × height as its header declares. None when the file holds neither.
//
// Each stream is read through its transforms to the map of groups, decoded whole; sizes past the
// pixel bounds are refused before anything is allocated. Throws PictureError for a stream that
// ends within that header or breaks the format's rules there, as libwebp would refuse it anyway.
CodeGroups losslessCodeGroups(std::string_view file, int width, int height);

}  // namespace picture
