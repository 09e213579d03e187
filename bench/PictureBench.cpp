#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "BenchInputs.h"
#include "BenchSite.h"
#include "CurrentDirectory.h"
#include "Files.h"
#include "Halvorin.h"
#include "PicturePanel.h"
#include "PicturePopup.h"
#include "TempDir.h"
#include "entrystore/EntryFiles.h"
#include "jpeg/JpegCodec.h"
#include "picture/LanczosResize.h"
#include "picture/PanelPicture.h"

using picture::lanczosResize;
using picture::renderPanelJpeg;
using picture::renderPanelJpegOfFile;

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
    const CurrentDirectory inside(site.root());
    const std::filesystem::path file = site.root() / entrystore::picture_file_name;
    writeFile(file, pictureBytes(picture));
    Halvorin window;
    for (auto _ : state) {
        window.showLabelImage(file);
    }
    reportBytes(state, pictureBytes(picture).size());
}

// The same road for a screen at 200 %, where the window makes its panel at 600 × 600 of the
// screen's pixels: the steps of the window's own, on a panel of its own, since this process runs at
// 100 %.
void BM_PictureFileToPanelAt2x(benchmark::State& state, Picture picture) {
    constexpr qreal ratio = 2;
    const BenchSite site;
    const std::filesystem::path file = site.root() / entrystore::picture_file_name;
    writeFile(file, pictureBytes(picture));
    QLabel panel;
    panel.setFixedSize(300, 300);
    picture::PanelMaker maker;
    for (auto _ : state) {
        const std::string jpeg = maker.renderPanelJpegOfFile(file, qRound(300 * ratio));
        QImage image = QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()),
                                        static_cast<int>(jpeg.size()), "JPEG");
        image.setDevicePixelRatio(ratio);
        panel.setPixmap(QPixmap::fromImage(image));
    }
    reportBytes(state, pictureBytes(picture).size());
}

// The image library's share: bytes in memory to the panel's JPEG bytes.
void BM_RenderPanelJpeg(benchmark::State& state, Picture picture, int side) {
    const std::string& bytes = pictureBytes(picture);
    picture::PanelMaker maker;
    for (auto _ : state) {
        benchmark::DoNotOptimize(maker.renderPanelJpeg(bytes, side));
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
// after its shrink-on-load, to the panel at 100 % and at 200 % (where the large one shrinks by 2,
// not 4, while decoding).
void BM_LanczosToPanel(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    const auto side = static_cast<int>(state.range(2));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
    }
    picture::ResizeMemory memory;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            lanczosResize(pixels.data(), width, height, 3, side, side, memory));
    }
}
BENCHMARK(BM_LanczosToPanel)
    ->Args({600, 450, 300})
    ->Args({1000, 750, 300})
    ->Args({600, 450, 600})
    ->Args({2000, 1500, 600})
    ->Unit(benchmark::kMillisecond);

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
PICTURE_BENCHMARK(BM_PictureFileToPanelAt2x, typical_jpeg);
PICTURE_BENCHMARK(BM_PictureFileToPanelAt2x, truecolour_png);
PICTURE_BENCHMARK(BM_PictureFileToPanelAt2x, large_jpeg);

#define RENDER_BENCHMARK(picture, side)                                             \
    BENCHMARK_CAPTURE(BM_RenderPanelJpeg, picture##_##side, Picture::picture, side) \
        ->Unit(benchmark::kMillisecond)                                             \
        ->MeasureProcessCPUTime()                                                   \
        ->UseRealTime()

RENDER_BENCHMARK(typical_jpeg, 300);
RENDER_BENCHMARK(truecolour_png, 300);
RENDER_BENCHMARK(large_jpeg, 300);
RENDER_BENCHMARK(typical_jpeg, 600);
RENDER_BENCHMARK(truecolour_png, 600);
RENDER_BENCHMARK(large_jpeg, 600);
BENCHMARK(BM_PanelJpegToPixmap)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The larger picture: the stored file fitted to the free area of a screen, less the popup's
// margins, in the screen's pixels, up to the pixels the popup draws. A 1920 x 1080 screen at 100 %
// with a taskbar, and a 3840 x 2160 one at 200 %, whose popup is the same size in twice the pixels.
void BM_LargerPicture(benchmark::State& state, Picture picture, picture::PictureSize room,
                      qreal ratio) {
    const BenchSite site;
    const std::filesystem::path file = site.root() / entrystore::picture_file_name;
    writeFile(file, pictureBytes(picture));
    for (auto _ : state) {
        benchmark::DoNotOptimize(fittedImage(file, room, {}, ratio));
    }
    reportBytes(state, pictureBytes(picture).size());
}

// The same through the window: a click on the panel to the popup shown and painted, then closed,
// on the bench's own screen (the offscreen platform's 800 x 600).
void BM_OpenLargerPicture(benchmark::State& state, Picture picture) {
    const BenchSite site;
    const CurrentDirectory inside(site.root());
    const std::filesystem::path file = site.root() / entrystore::picture_file_name;
    writeFile(file, pictureBytes(picture));
    Halvorin window;
    window.show();
    window.showLabelImage(file);
    auto* panel = window.findChild<PicturePanel*>(QStringLiteral("show_label"));
    for (auto _ : state) {
        // What a click on the panel sends.
        emit panel->openRequested();
        auto* popup = window.findChild<PicturePopup*>();
        popup->repaint();
        popup->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    reportBytes(state, pictureBytes(picture).size());
}

constexpr picture::PictureSize full_hd_room{1920 - 48, 1040 - 48};
constexpr picture::PictureSize ultra_hd_room{2 * (1920 - 48), 2 * (1040 - 48)};

#define LARGER_BENCHMARK(picture, screen, room, ratio)                                     \
    BENCHMARK_CAPTURE(BM_LargerPicture, picture##_##screen, Picture::picture, room, ratio) \
        ->Unit(benchmark::kMillisecond)                                                    \
        ->MeasureProcessCPUTime()                                                          \
        ->UseRealTime()

LARGER_BENCHMARK(large_jpeg, 1080p, full_hd_room, 1);
LARGER_BENCHMARK(large_jpeg, 2160p_at_2x, ultra_hd_room, 2);
LARGER_BENCHMARK(typical_jpeg, 1080p, full_hd_room, 1);
LARGER_BENCHMARK(truecolour_png, 1080p, full_hd_room, 1);
PICTURE_BENCHMARK(BM_OpenLargerPicture, large_jpeg);

}  // namespace

// Small pictures, the start-up icon among them, against Qt's own way of showing one: loaded by
// QImage and smoothly scaled to the panel. Ours is the whole pipeline up to the same QImage:
// decoded, resampled, encoded as JPEG and decoded again by Qt.
enum class SmallPicture { icon, png, jpeg };

struct SmallFile {
    TempDir directory;
    std::filesystem::path path;
};

// Photo-like squares of `side` pixels, or the icon as the program ships it. Named by their format,
// so that Qt's reader needs no guess.
std::unique_ptr<SmallFile> smallFile(SmallPicture picture, int side) {
    auto file = std::make_unique<SmallFile>();
    switch (picture) {
        case SmallPicture::icon:
            file->path = file->directory / "icon.png";
            std::filesystem::copy_file(
                std::filesystem::path(HALVORIN_SOURCE_DIR) / "resources" / "icon" / "icon.png",
                file->path);
            break;
        case SmallPicture::png:
            file->path = file->directory / "show.png";
            writeFile(file->path, photoLikePng(side, side, 4.0));
            break;
        case SmallPicture::jpeg:
            file->path = file->directory / entrystore::picture_file_name;
            writeFile(file->path, photoLikeJpeg(side, side, 85, 4.0));
            break;
    }
    return file;
}

void BM_SmallPictureToPanel(benchmark::State& state, SmallPicture picture, int size, int side) {
    const std::unique_ptr<SmallFile> file = smallFile(picture, size);
    picture::PanelMaker maker;
    for (auto _ : state) {
        const std::string jpeg = maker.renderPanelJpegOfFile(file->path, side);
        benchmark::DoNotOptimize(QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()),
                                                  static_cast<int>(jpeg.size()), "JPEG"));
    }
}

void BM_SmallPictureByQt(benchmark::State& state, SmallPicture picture, int size, int side) {
    const std::unique_ptr<SmallFile> file = smallFile(picture, size);
    const QString path = QString::fromStdString(file->path.u8string());
    for (auto _ : state) {
        const QImage image(path);
        benchmark::DoNotOptimize(
            image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

// The steps of ours that Qt's way has no counterpart for: the panel encoded as JPEG and decoded
// again by Qt, timed on this picture's own panel, since what a JPEG costs follows its detail. What
// ours costs beyond Qt's way and this is what its decoding and resampling cost.
void BM_SmallPictureJpegTrip(benchmark::State& state, SmallPicture picture, int size, int side) {
    const std::unique_ptr<SmallFile> file = smallFile(picture, size);
    const std::string shown = renderPanelJpegOfFile(file->path, side);
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(shown.data()),
                                          static_cast<int>(shown.size()), "JPEG")
                             .convertToFormat(QImage::Format_RGB888);
    picture::PixelBuffer panel{side, side, 3, {}};
    for (int y = 0; y < side; ++y) {
        panel.pixels.insert(panel.pixels.end(), image.constScanLine(y),
                            image.constScanLine(y) + side * 3);
    }
    for (auto _ : state) {
        const std::string jpeg = picture::encodeJpeg(panel);
        benchmark::DoNotOptimize(QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()),
                                                  static_cast<int>(jpeg.size()), "JPEG"));
    }
}

// Both ways of each picture and the round trip of its panel, paired by name in bench/report.py.
#define SMALL_PICTURE_BENCHMARK(name, picture, size, side)                              \
    BENCHMARK_CAPTURE(BM_SmallPictureToPanel, name, SmallPicture::picture, size, side)  \
        ->Unit(benchmark::kMillisecond);                                                \
    BENCHMARK_CAPTURE(BM_SmallPictureByQt, name, SmallPicture::picture, size, side)     \
        ->Unit(benchmark::kMillisecond);                                                \
    BENCHMARK_CAPTURE(BM_SmallPictureJpegTrip, name, SmallPicture::picture, size, side) \
        ->Unit(benchmark::kMillisecond)

SMALL_PICTURE_BENCHMARK(icon_300, icon, 0, 300);
SMALL_PICTURE_BENCHMARK(icon_600, icon, 0, 600);
SMALL_PICTURE_BENCHMARK(png_64_300, png, 64, 300);
SMALL_PICTURE_BENCHMARK(png_200_300, png, 200, 300);
SMALL_PICTURE_BENCHMARK(png_600_300, png, 600, 300);
SMALL_PICTURE_BENCHMARK(png_200_600, png, 200, 600);
SMALL_PICTURE_BENCHMARK(jpeg_64_300, jpeg, 64, 300);
SMALL_PICTURE_BENCHMARK(jpeg_200_300, jpeg, 200, 300);
SMALL_PICTURE_BENCHMARK(jpeg_600_300, jpeg, 600, 300);
