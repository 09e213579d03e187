#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <QImage>
#include <QPixmap>

#include "BenchInputs.h"
#include "BenchSite.h"
#include "Halvorin.h"
#include "picture/LanczosResize.h"
#include "picture/PanelPicture.h"

namespace {

enum class Picture { typical_jpeg, truecolour_png, large_jpeg };

// Made once per run: the large one alone takes a second or so to draw and encode.
const std::string& pictureBytes(Picture picture) {
    static const std::string typical = typicalJpeg();
    static const std::string png = truecolourPng();
    static const std::string large = largePhotoJpeg();
    switch (picture) {
        case Picture::typical_jpeg:
            return typical;
        case Picture::truecolour_png:
            return png;
        case Picture::large_jpeg:
            break;
    }
    return large;
}

void reportBytes(benchmark::State& state, std::size_t bytes) {
    state.counters["file_kB"] = static_cast<double>(bytes) / 1000.0;
}

// The whole road of a query's picture: the file read, decoded by content, resampled to the panel,
// encoded as JPEG, decoded again by Qt and set on the panel as a QPixmap.
void BM_PictureFileToPanel(benchmark::State& state, Picture picture) {
    const BenchSite site;
    const WorkingDirectory inside(site.root());
    const std::filesystem::path file = site.root() / "show.jpg";
    writeWholeFile(file, pictureBytes(picture));
    Halvorin window;
    for (auto _ : state) {
        window.showLabelImage(file);
    }
    reportBytes(state, pictureBytes(picture).size());
}

// The image library's share: bytes in memory to the panel's JPEG bytes.
void BM_RenderPanelJpeg(benchmark::State& state, Picture picture) {
    const std::string& bytes = pictureBytes(picture);
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderPanelJpeg(bytes, 300));
    }
    reportBytes(state, bytes.size());
}

// Qt's share: the panel's JPEG back to pixels, as a QPixmap.
void BM_PanelJpegToPixmap(benchmark::State& state) {
    const std::string jpeg = renderPanelJpeg(pictureBytes(Picture::typical_jpeg), 300);
    for (auto _ : state) {
        const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()),
                                              static_cast<int>(jpeg.size()), "JPEG");
        benchmark::DoNotOptimize(QPixmap::fromImage(image));
    }
}

// The resampling step alone, on decoded pixels the size of the typical picture and of the large one
// after its shrink-on-load.
void BM_LanczosToPanel(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(lanczosResize(pixels.data(), width, height, 3, 300, 300));
    }
}
BENCHMARK(BM_LanczosToPanel)->Args({600, 450})->Args({1000, 750})->Unit(benchmark::kMillisecond);

// The image library may run parts of a decode on its own worker thread, so CPU time counts the
// whole process.
#define PICTURE_BENCHMARK(function, picture)               \
    BENCHMARK_CAPTURE(function, picture, Picture::picture) \
        ->Unit(benchmark::kMillisecond)                    \
        ->MeasureProcessCPUTime()                          \
        ->UseRealTime()

PICTURE_BENCHMARK(BM_PictureFileToPanel, typical_jpeg);
PICTURE_BENCHMARK(BM_PictureFileToPanel, truecolour_png);
PICTURE_BENCHMARK(BM_PictureFileToPanel, large_jpeg);
PICTURE_BENCHMARK(BM_RenderPanelJpeg, typical_jpeg);
PICTURE_BENCHMARK(BM_RenderPanelJpeg, truecolour_png);
PICTURE_BENCHMARK(BM_RenderPanelJpeg, large_jpeg);
BENCHMARK(BM_PanelJpegToPixmap)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
