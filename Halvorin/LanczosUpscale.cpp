#include "LanczosUpscale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLobes = 3.0;
constexpr double kPi = 3.14159265358979323846;

double lanczos(double x) {
    if (x == 0.0) {
        return 1.0;
    }
    if (std::abs(x) >= kLobes) {
        return 0.0;
    }
    const double px = kPi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// The taps and normalised weights that make output pixel `out` of a line of `in_size` pixels
// stretched to `out_size`, with pixel centres aligned.
struct Taps {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Taps> tapsFor(int in_size, int out_size) {
    std::vector<Taps> all(static_cast<std::size_t>(out_size));
    const double scale = static_cast<double>(in_size) / out_size;
    for (int out = 0; out < out_size; ++out) {
        const double centre = (out + 0.5) * scale - 0.5;
        Taps& taps = all[static_cast<std::size_t>(out)];
        taps.first = static_cast<int>(std::floor(centre)) - 2;
        double sum = 0.0;
        for (int k = 0; k < 6; ++k) {
            const double weight = lanczos(centre - (taps.first + k));
            taps.weights.push_back(weight);
            sum += weight;
        }
        for (double& weight : taps.weights) {
            weight /= sum;
        }
    }
    return all;
}

std::uint8_t toByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Resamples along one axis. `stride` is the distance in pixels between neighbours on that axis and
// `lines`/`line_stride` walk the other axis.
PixelBuffer resampleAxis(const PixelBuffer& in, bool horizontal, int out_size) {
    PixelBuffer out = in;
    (horizontal ? out.width : out.height) = out_size;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * in.bands, 0);
    const int in_size = horizontal ? in.width : in.height;
    const std::vector<Taps> taps = tapsFor(in_size, out_size);
    const int lines = horizontal ? in.height : in.width;
    auto at = [&](const PixelBuffer& image, int along, int across, int band) -> std::size_t {
        const int x = horizontal ? along : across;
        const int y = horizontal ? across : along;
        return (static_cast<std::size_t>(y) * image.width + x) * image.bands + band;
    };
    for (int line = 0; line < lines; ++line) {
        for (int o = 0; o < out_size; ++o) {
            const Taps& tap = taps[static_cast<std::size_t>(o)];
            for (int band = 0; band < in.bands; ++band) {
                double value = 0.0;
                for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                    const int source = std::clamp(tap.first + static_cast<int>(k), 0, in_size - 1);
                    value += tap.weights[k] * in.pixels[at(in, source, line, band)];
                }
                out.pixels[at(out, o, line, band)] = toByte(value);
            }
        }
    }
    return out;
}

}  // namespace

PixelBuffer lanczosUpscale(const PixelBuffer& in, int width, int height) {
    PixelBuffer result = in;
    if (width != result.width) {
        result = resampleAxis(result, true, width);
    }
    if (height != result.height) {
        result = resampleAxis(result, false, height);
    }
    return result;
}
