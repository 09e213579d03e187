// Any bytes as a WebP's lossless header: a count of groups and of their uses by rows, or
// PictureError, never a read past the input or an allocation past the pixel bounds, which
// scripts/fuzz.sh holds it to with a memory limit. The first two bytes give the picture's side for
// an opacity stream, which takes its size from the picture's header.
#include "FuzzSupport.h"
#include "picture/PictureError.h"
#include "webp/LosslessWebpHeader.h"

using picture::losslessCodeGroups;
using picture::PictureError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const int side = 1 + ((data[0] << 8 | data[1]) & 0xFFF);
    try {
        const picture::CodeGroups groups =
            losslessCodeGroups(fuzz::asBytes(data + 2, size - 2), side, side);
        FUZZ_CHECK(groups.named <= 1u << 16);
        // Each row of the map uses one group at least, and none it does not name.
        FUZZ_CHECK((groups.named == 0) == (groups.row_uses == 0));
    } catch (const PictureError&) {
    }
    return 0;
}
