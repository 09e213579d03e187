// CPU time and peak memory of one query's picture, for every hostile picture of the tests and for
// the costliest pictures each bound still lets through, each in a fresh process.
//
// Run with no argument, or with the panel's side in pixels (300 unless given: 600 is the panel of a
// screen at 200 %), it writes the pictures into a temporary directory and starts itself again a few
// times per picture. The child reads the file as the window does, renders the panel's JPEG and
// decodes it with Qt, and reports its CPU time, the peak of its resident memory and how far the
// picture raised it. Prints one JSON object per picture, a line each. A third argument keeps only
// the pictures whose description holds it.
//
// In place of the side, WIDTHxHEIGHT measures the larger picture the popup shows in a room of that
// many of the screen's pixels: the file fitted to it, up to the pixels the popup draws.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>

#include "BenchSite.h"
#include "Files.h"
#include "HostilePictures.h"
#include "PictureMakers.h"
#include "PicturePopup.h"
#include "ProcessStatus.h"
#include "picture/PanelPicture.h"
#include "picture/PictureBounds.h"

using picture::most_jpeg_bytes;
using picture::most_lossy_webp_bytes;
using picture::most_webp_code_groups;
using picture::PictureError;
using picture::PixelBuffer;
using picture::renderPanelJpeg;
using picture::renderPanelJpegOfFile;
using picturemakers::arithmeticJpeg;
using picturemakers::bmpOfRunFlood;
using picturemakers::costlyPictures;
using picturemakers::encodeBmp;
using picturemakers::encodeGif;
using picturemakers::encodeInterlacedPng;
using picturemakers::encodeJpegWith;
using picturemakers::encodePng;
using picturemakers::encodeWebp;
using picturemakers::gifOfLzwBomb;
using picturemakers::HostilePicture;
using picturemakers::hostilePictures;
using picturemakers::JpegOptions;
using picturemakers::lossyWebpOfManyOpacityCodeGroups;
using picturemakers::makeJpeg;
using picturemakers::noisePixels;
using picturemakers::photoLikePixels;
using picturemakers::pngWithTextBombs;
using picturemakers::webpOfManyCodeGroups;

namespace {

constexpr int runs = 3;

double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The panel's side, or the popup's room when the argument is WIDTHxHEIGHT.
struct Target {
    int side = 300;
    picture::PictureSize room;
    bool popup() const { return room.width > 0; }
    std::string name() const {
        return popup() ? "\"popup " + std::to_string(room.width) + "x" +
                             std::to_string(room.height) + "\""
                       : std::to_string(side);
    }
};

Target targetOf(const char* argument) {
    Target target;
    if (std::strchr(argument, 'x') != nullptr) {
        std::sscanf(argument, "%dx%d", &target.room.width, &target.room.height);
    } else {
        target.side = std::atoi(argument);
    }
    return target;
}

bool shownAt(const char* path, const Target& target) {
    if (target.popup()) {
        return !fittedImage(path, target.room, {}, 1).isNull();
    }
    const std::string jpeg = renderPanelJpegOfFile(path, target.side);
    return !QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()),
                             static_cast<int>(jpeg.size()), "JPEG")
                .isNull();
}

int runChild(const char* path, const Target& target) {
    // What every query has loaded already: the JPEG reader Qt reads the panel back with.
    const std::string warm = renderPanelJpeg(makeJpeg(16, 16, Qt::gray), 300);
    QImage::fromData(reinterpret_cast<const uchar*>(warm.data()), static_cast<int>(warm.size()),
                     "JPEG");
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKilobytes("VmRSS");
    const double started = cpuMilliseconds();
    bool shown = false;
    try {
        shown = shownAt(path, target);
    } catch (const PictureError&) {
    }
    const double cpu = cpuMilliseconds() - started;
    const long peak = statusKilobytes("VmHWM");
    std::printf("%.1f %ld %ld %d\n", cpu, peak, peak - before, shown ? 1 : 0);
    return 0;
}

PixelBuffer noise(int width, int height, int bands) {
    return noisePixels(width, height, bands);
}

PixelBuffer withAlpha(const PixelBuffer& rgb) {
    PixelBuffer rgba{rgb.width, rgb.height, 4, {}};
    rgba.pixels.reserve(rgb.pixels.size() / 3 * 4);
    for (std::size_t at = 0; at < rgb.pixels.size(); at += 3) {
        rgba.pixels.insert(rgba.pixels.end(),
                           {rgb.pixels[at], rgb.pixels[at + 1], rgb.pixels[at + 2],
                            static_cast<std::uint8_t>(rgb.pixels[at] | 0x80)});
    }
    return rgba;
}

// Palette noise: every pixel one of 256 colours at random.
PixelBuffer paletteNoise(int width, int height) {
    PixelBuffer picture = noise(width, height, 3);
    for (std::size_t at = 0; at < picture.pixels.size(); at += 3) {
        picture.pixels[at + 1] = picture.pixels[at];
        picture.pixels[at + 2] = static_cast<std::uint8_t>(255 - picture.pixels[at]);
    }
    return picture;
}

std::string widePng(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA64);
    std::mt19937 random(9);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width * 2; ++x) {
            row[x] = static_cast<std::uint32_t>(random());
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The best quality at which the picture stays within the byte bound.
std::string jpegWithin(const PixelBuffer& picture) {
    JpegOptions options;
    for (const int quality : {95, 85, 75, 60, 45, 30}) {
        options.quality = quality;
        std::string jpeg = encodeJpegWith(picture, options);
        if (jpeg.size() <= most_jpeg_bytes) {
            return jpeg;
        }
    }
    throw std::runtime_error("no quality keeps the picture within the byte bound");
}

// The best quality at which the picture stays within the lossy WebP byte bound.
std::string lossyWebpWithin(const PixelBuffer& picture) {
    for (const float quality : {95.0F, 90.0F, 88.0F, 87.5F, 87.0F, 85.0F, 80.0F}) {
        std::string webp = encodeWebp(picture, false, quality);
        if (webp.size() <= most_lossy_webp_bytes) {
            return webp;
        }
    }
    throw std::runtime_error("no quality keeps the picture within the byte bound");
}

std::vector<HostilePicture> costliestAllowed() {
    JpegOptions photo;
    photo.quality = 95;
    JpegOptions progressive;
    progressive.progressive = true;
    return {
        {"JPEG 4096 x 3200 noise, q95 (near the byte bound)",
         encodeJpegWith(noise(4096, 3200, 3), photo), false},
        {"JPEG 8192 x 8192 photo-like (pixel bound)", jpegWithin(photoLikePixels(8192, 8192)),
         false},
        {"progressive JPEG 4032 x 3024 noise, 4:2:0",
         encodeJpegWith(noise(4032, 3024, 3), progressive), false},
        {"progressive JPEG 4064 x 3072 noise, 4:2:0 (coefficient bound)",
         encodeJpegWith(noise(4064, 3072, 3), progressive), false},
        {"PNG 2048 x 2048 noise (pixel bound)", encodePng(noise(2048, 2048, 3)), false},
        {"PNG 1831 x 1831 RGBA photo-like (opacity bound)",
         encodePng(withAlpha(photoLikePixels(1831, 1831))), false},
        {"PNG 1548 x 1548 16-bit RGBA noise (16-bit bound)", widePng(1548, 1548), false},
        {"interlaced PNG 2048 x 2048 noise", encodeInterlacedPng(noise(2048, 2048, 3)), false},
        {"BMP 2048 x 2048", encodeBmp(noise(2048, 2048, 3)), false},
        {"GIF 1773 x 1773 of 256 colours (GIF bound)", encodeGif(paletteNoise(1773, 1773)), false},
        {"lossless WebP 1448 x 1448 noise (lossless bound)", encodeWebp(noise(1448, 1448, 3), true),
         false},
        {"lossy WebP 4096 x 3072 photo-like (pixel and byte bounds)",
         lossyWebpWithin(photoLikePixels(4096, 3072)), false},
        // The costliest lossless streams the expected cost lets through: noise through codes of
        // every symbol and the largest colour cache, in one group at the pixel bound, in groups
        // each row of squares switches between, and in as many groups as the map may name.
        {"lossless WebP 1448 x 1448 noise through one group of complete codes, colour cache of "
         "11 bits (lossless bound)",
         webpOfManyCodeGroups(1448, 1, 11, true), false},
        {"lossless WebP 1120 x 1120 noise through 256 groups of complete codes, 16 in each row, "
         "colour cache of 11 bits (expected cost)",
         webpOfManyCodeGroups(1120, 256, 11, true, 16), false},
        {"lossless WebP 340 x 340 noise through " + std::to_string(most_webp_code_groups) +
             " groups of complete codes, 64 in each row, colour cache of 11 bits (group bound)",
         webpOfManyCodeGroups(340, most_webp_code_groups, 11, true, 64), false},
        {"lossy WebP 1536 x 1536 whose opacity names " + std::to_string(most_webp_code_groups) +
             " code groups, 16 in each row, colour cache of 11 bits (group bound)",
         lossyWebpOfManyOpacityCodeGroups(1536, most_webp_code_groups, 11, false, 16), false},
    };
}

// The costly files at the sizes a site could serve, beside the small ones the tests make, and the
// costliest each new bound lets through.
std::vector<HostilePicture> costlyAtFullSize() {
    return {
        {"arithmetic-coded JPEG 4000 x 3000 noise, q95", arithmeticJpeg(noise(4000, 3000, 3))},
        {"arithmetic-coded JPEG 1024 x 768 noise, q95 (arithmetic byte bound)",
         arithmeticJpeg(noise(1024, 768, 3)), false},
        {"PNG 1 x 1 with 40 compressed texts of 8 MiB", pngWithTextBombs(40), false},
        {"GIF 1773 x 1773 whose LZW codes run thousands of pixels each",
         gifOfLzwBomb(1773, 8u << 20), false},
        {"BMP 1448 x 1448 of run-length commands to its bound", bmpOfRunFlood(1448, 8u << 20),
         false},
        {"lossy WebP 4032 x 3024 noise, q100", encodeWebp(noise(4032, 3024, 3), false, 100), false},
    };
}

int runParent(const std::string& target, const std::string& only) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const BenchSite site;
    std::vector<HostilePicture> pictures = hostilePictures();
    for (auto* more : {costlyPictures, costlyAtFullSize, costliestAllowed}) {
        for (HostilePicture& picture : more()) {
            pictures.push_back(std::move(picture));
        }
    }
    pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                  [&only](const HostilePicture& picture) {
                                      return picture.what.find(only) == std::string::npos;
                                  }),
                   pictures.end());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::filesystem::path file = site.root() / ("picture-" + std::to_string(i));
        writeFile(file, pictures[i].bytes);
        const std::string command = self.string() + " --child '" + file.string() + "' " + target;
        // The least CPU time of a few runs, which load from elsewhere on the machine raises least,
        // and the highest peak.
        double cpu = -1;
        long peak = -1;
        long raise = -1;
        int shown = 0;
        for (int run = 0; run < runs; ++run) {
            FILE* child = popen(command.c_str(), "r");
            double run_cpu = -1;
            long run_peak = -1;
            long run_raise = -1;
            if (child == nullptr || std::fscanf(child, "%lf %ld %ld %d", &run_cpu, &run_peak,
                                                &run_raise, &shown) != 4) {
                std::fprintf(stderr, "no report for %s\n", pictures[i].what.c_str());
            }
            if (child != nullptr) {
                pclose(child);
            }
            cpu = run == 0 ? run_cpu : std::min(cpu, run_cpu);
            peak = std::max(peak, run_peak);
            raise = std::max(raise, run_raise);
        }
        std::printf(
            "{\"picture\": \"%s\", \"side\": %s, \"file_kb\": %.1f, \"cpu_ms\": %.1f, "
            "\"peak_mb\": %.1f, \"raise_mb\": %.1f, \"shown\": %s}\n",
            pictures[i].what.c_str(), targetOf(target.c_str()).name().c_str(),
            static_cast<double>(pictures[i].bytes.size()) / 1000.0, cpu,
            static_cast<double>(peak) / 1024.0, static_cast<double>(raise) / 1024.0,
            shown != 0 ? "true" : "false");
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        return runChild(argv[2], targetOf(argv[3]));
    }
    return runParent(argc >= 2 ? argv[1] : "300", argc >= 3 ? argv[2] : "");
}
