#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "WorkBudget.h"
#include "picture/FittedPicture.h"
#include "picture/LanczosResize.h"
#include "picture/PixelBuffer.h"

namespace files {
class FileReader;
}

namespace picture {

// The eighths of its size, 1 to 8, a width × height picture is decoded at for a Lanczos step down
// to side × side: as few as leave that step at least twice the side on both axes, or the result
// would be the decoder's coarser filter's rather than a Lanczos resample's. Fewer, down to one,
// when the decoded picture would still hold more than most_pixels.
int jpegScaleEighths(std::uint64_t width, std::uint64_t height, int side,
                     std::uint64_t most_pixels);

// Decodes a JPEG to 8-bit samples, at jpegScaleEighths of its size for a panel of `side`: one band
// for grey, three for RGB and four for CMYK (stored plainly, whatever the file's convention), with
// no orientation tag or colour profile applied. A file cut short keeps what was decoded before the
// cut. Throws PictureError when the bytes are no JPEG that can be decoded, when its header declares
// more than the bounds of PictureBounds.h allow, or when decoding spends the budget.
PixelBuffer decodeJpeg(std::string_view bytes, int side, const WorkBudget& budget);

// The panel of side × side made from a JPEG decoded as decodeJpeg does, encoded as encodeJpeg
// does. The rows go to the Lanczos step as they are decoded, so only those its window still needs
// are held, never the whole decoded picture, and the panel's rows go to the encoder as they are
// made.
std::string encodedJpegPanel(std::string_view bytes, int side, const WorkBudget& budget,
                             ResizeMemory& memory);
// encodedJpegPanel of a JPEG file whose first bytes have been read into `first` and whose rest
// `rest` is ready to read: the rest is read a piece at a time, only as far as decoding goes.
std::string encodedJpegPanelOfFile(std::string_view first, files::FileReader& rest, int side,
                                   const WorkBudget& budget, ResizeMemory& memory);

// The eighths of its size a width × height JPEG is decoded at for a Lanczos step to `fitted`: as
// jpegScaleEighths chooses them for a panel, each axis against its own side, but never fewer than
// reach `fitted` on both axes, so that nothing decoded is enlarged.
int jpegFittedEighths(std::uint64_t width, std::uint64_t height, PictureSize fitted);

// Chooses what a picture of the declared width × height is resampled to.
using FitChoice = std::function<PictureSize(std::uint64_t width, std::uint64_t height)>;

// A JPEG decoded at jpegFittedEighths and resampled to the size `fit` chooses once its header is
// read, its rows going to the Lanczos step as jpegPanel's do. Its first bytes are `first`; `rest`,
// when not null, is the rest of its file, read a piece at a time.
PixelBuffer jpegFitted(std::string_view first, files::FileReader* rest, const FitChoice& fit,
                       const WorkBudget& budget);

// Encodes 8-bit samples of one, three or four bands (grey, RGB or CMYK) as a baseline JPEG at
// quality 75 with 4:2:0 chroma subsampling and no metadata. Throws PictureError on failure.
std::string encodeJpeg(const PixelBuffer& picture);

// encodeJpeg of a width × height picture whose rows are given one at a time, top to bottom, so
// that no buffer of the whole picture is needed. Throws PictureError on failure.
class JpegWriter {
public:
    JpegWriter(int width, int height, int bands);
    ~JpegWriter();
    JpegWriter(const JpegWriter&) = delete;
    JpegWriter& operator=(const JpegWriter&) = delete;

    // The next row, width × bands bytes.
    void writeRow(const std::uint8_t* row);
    // The JPEG, once every row has been written.
    std::string finish();

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace picture
