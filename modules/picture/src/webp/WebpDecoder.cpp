#include "WebpDecoder.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <webp/decode.h>

#include "LosslessWebpHeader.h"
#include "picture/PictureBounds.h"
#include "picture/PictureError.h"

namespace picture {

namespace {

// libwebp's settings and, when it allocated it, its output.
class DecoderConfig {
public:
    DecoderConfig() {
        if (!WebPInitDecoderConfig(&config)) {
            throw PictureError("WebP: the decoder does not match its header");
        }
    }
    ~DecoderConfig() { WebPFreeDecBuffer(&config.output); }
    DecoderConfig(const DecoderConfig&) = delete;
    DecoderConfig& operator=(const DecoderConfig&) = delete;

    WebPDecoderConfig* get() { return &config; }

private:
    WebPDecoderConfig config;
};

std::string fault(const char* what, VP8StatusCode status) {
    return std::string("WebP: ") + what + " (status " + std::to_string(status) + ")";
}

// A lossless picture, and the opacity of a lossy one, are decoded whole before they are scaled:
// four bytes a pixel for the one, one for the other.
void refuseWebpPastBounds(const WebPBitstreamFeatures& features, std::size_t file_bytes) {
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(features.width) * static_cast<std::uint64_t>(features.height);
    const bool lossless = features.format == 2;
    const std::uint64_t held = pixels * (lossless ? 4 : features.has_alpha ? 1 : 0);
    const std::uint64_t most = lossless ? most_lossless_webp_pixels : most_scaled_webp_pixels;
    if (!lossless && file_bytes > most_lossy_webp_bytes) {
        throw PictureError("WebP: " + std::to_string(file_bytes) +
                           " bytes take too long to decode");
    }
    if (pixels > most || held > most_whole_bytes) {
        throw PictureError("WebP: " + std::to_string(features.width) + " x " +
                           std::to_string(features.height) + " pixels is past the bound");
    }
}

// libwebp reads and builds every group of prefix codes a lossless stream names before its first
// pixel, however few of them the pixels use, and each row of squares brings its groups' codes
// into the processor's cache anew.
void refuseCostlyCodeGroups(std::string_view bytes, const WebPBitstreamFeatures& features) {
    const CodeGroups groups = losslessCodeGroups(bytes, features.width, features.height);
    if (groups.named > most_webp_code_groups) {
        throw PictureError("WebP: " + std::to_string(groups.named) +
                           " groups of prefix codes take too long to build");
    }
    const bool lossless = features.format == 2;
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(features.width) * static_cast<std::uint64_t>(features.height);
    const std::uint64_t expected_ns = (lossless ? pixels * lossless_webp_pixel_ns : 0) +
                                      groups.row_uses * lossless_webp_row_group_ns +
                                      groups.named * lossless_webp_group_ns;
    if (expected_ns > most_lossless_webp_ns) {
        throw PictureError("WebP: " + std::to_string(groups.named) + " groups of prefix codes, " +
                           std::to_string(groups.row_uses) + " uses by rows, over " +
                           std::to_string(pixels) + " pixels take too long to decode");
    }
}

using IncrementalDecoder = std::unique_ptr<WebPIDecoder, decltype(&WebPIDelete)>;

// A lossy picture's input is handed to libwebp in pieces, and the budget checked between them;
// each piece doubles what was given, so that an opacity stream's header, which libwebp reads again
// from its start when a piece ends inside it, is read at most a few times over. A lossless
// picture is given whole, for the same reason: its header reading costs what the pixels do, and
// what both cost was reckoned from that header before.
constexpr std::size_t first_piece_bytes = 64u << 10;

void decodeWithinBudget(std::string_view bytes, WebPDecoderConfig* settings,
                        const WorkBudget& budget) {
    const std::size_t first_piece = settings->input.format == 2 ? bytes.size() : first_piece_bytes;
    const IncrementalDecoder decoder(WebPIDecode(nullptr, 0, settings), WebPIDelete);
    if (decoder == nullptr) {
        throw PictureError("WebP: no decoder could be made");
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    for (std::size_t given = 0; status == VP8_STATUS_SUSPENDED && given < bytes.size();) {
        if (budget.spent()) {
            throw PictureError("WebP: decoding took longer than any picture may");
        }
        given = std::min(bytes.size(), std::max(first_piece, 2 * given));
        status = WebPIUpdate(decoder.get(), data, given);
    }
    if (status != VP8_STATUS_OK) {
        throw PictureError(fault(
            "can't decode", status == VP8_STATUS_SUSPENDED ? VP8_STATUS_NOT_ENOUGH_DATA : status));
    }
}

// Decodes at the size `scaled` chooses for the picture's declared width and height.
template <typename Scale>
DecodedPicture decodeScaled(std::string_view bytes, const Scale& scaled, const WorkBudget& budget) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    DecoderConfig config;
    WebPDecoderConfig& settings = *config.get();
    const VP8StatusCode header = WebPGetFeatures(data, bytes.size(), &settings.input);
    if (header != VP8_STATUS_OK) {
        throw PictureError(fault("unreadable header", header));
    }
    refuseWebpPastBounds(settings.input, bytes.size());
    refuseCostlyCodeGroups(bytes, settings.input);
    // Scaled the way a JPEG shrinks while decoding: only what the Lanczos step needs is kept.
    settings.options.use_scaling = 1;
    const auto [width, height] = scaled(settings.input.width, settings.input.height);
    settings.options.scaled_width = width;
    settings.options.scaled_height = height;
    const bool opaque = !settings.input.has_alpha;
    const int bands = opaque ? 3 : 4;
    PixelBuffer buffer{settings.options.scaled_width, settings.options.scaled_height, bands, {}};
    buffer.pixels.resize(static_cast<std::size_t>(buffer.width) * buffer.height * bands);
    settings.output.colorspace = opaque ? MODE_RGB : MODE_rgbA;
    settings.output.is_external_memory = 1;
    settings.output.u.RGBA.rgba = buffer.pixels.data();
    settings.output.u.RGBA.stride = buffer.width * bands;
    settings.output.u.RGBA.size = buffer.pixels.size();
    decodeWithinBudget(bytes, &settings, budget);
    return ownedPicture(std::move(buffer), opaque ? Samples::rgb : Samples::premultiplied_rgba);
}

}  // namespace

DecodedPicture decodeWebp(std::string_view bytes, int most_side, const WorkBudget& budget) {
    return decodeScaled(
        bytes,
        [most_side](int width, int height) {
            return std::pair(std::min(width, most_side), std::min(height, most_side));
        },
        budget);
}

DecodedPicture decodeWebpAt(std::string_view bytes, int width, int height,
                            const WorkBudget& budget) {
    return decodeScaled(
        bytes,
        [width, height](int declared_width, int declared_height) {
            return std::pair(std::min(declared_width, width), std::min(declared_height, height));
        },
        budget);
}

}  // namespace picture
