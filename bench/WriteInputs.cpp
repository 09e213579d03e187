// Writes the benchmarks' generated inputs into a directory, so the peers in bench/peers read the
// very bytes the benchmarks read.
#include <filesystem>
#include <iostream>

#include "BenchInputs.h"
#include "Files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " DIRECTORY\n";
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::filesystem::create_directories(directory);
    writeFile(directory / "typical_jpeg.jpg", typicalJpeg());
    writeFile(directory / "truecolour_png.png", truecolourPng());
    writeFile(directory / "large_jpeg.jpg", largePhotoJpeg());
    writeFile(directory / "detail_10k.html", detailPageOfSize(10 * 1024));
    writeFile(directory / "detail_50k.html", detailPageOfSize(50 * 1024));
    return 0;
}
