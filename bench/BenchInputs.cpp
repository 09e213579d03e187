#include "BenchInputs.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <vips/vips8>

using vips::VImage;

namespace {

// Three bands of fine noise over gradients that run across the picture in different directions,
// with a slow ripple so that no two rows are alike. Seeds are fixed so the bytes never change.
VImage photoLike(int width, int height, double noise_sigma) {
    const VImage xy = VImage::xyz(width, height);
    const VImage x = xy[0];
    const VImage y = xy[1];
    const double w = width;
    const double h = height;
    const VImage ripple = ((x * (360.0 / (w / 7.0))).sin() + (y * (360.0 / (h / 5.0))).cos()) * 18;
    const VImage red = x * (170.0 / w) + 40 + ripple;
    const VImage green = y * (150.0 / h) + 60 - ripple;
    const VImage blue = (x + y) * (110.0 / (w + h)) + 70 + ripple * 0.5;
    std::vector<VImage> noise;
    for (int seed = 1; seed <= 3; ++seed) {
        noise.push_back(VImage::gaussnoise(
            width, height,
            VImage::option()->set("sigma", noise_sigma)->set("mean", 0.0)->set("seed", seed)));
    }
    return (VImage::bandjoin({red, green, blue}) + VImage::bandjoin(noise))
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

std::string take(VipsBlob* blob) {
    std::size_t size = 0;
    const void* data = vips_blob_get(blob, &size);
    std::string bytes(static_cast<const char*>(data), size);
    vips_area_unref(reinterpret_cast<VipsArea*>(blob));
    return bytes;
}

std::string readDetailFixture() {
    const std::string path = std::string(HALVORIN_FIXTURES_DIR) + "/pages/detail_full.html";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Where a page grows when it is longer: the markup between `open` and the next `close`, repeated
// just before that `close`.
struct Growth {
    std::size_t insert_at;
    std::string unit;
};

Growth growthOf(const std::string& page, const std::string& open, const std::string& close) {
    const std::size_t begin = page.find(open);
    const std::size_t end = begin == std::string::npos ? begin : page.find(close, begin);
    if (end == std::string::npos) {
        throw std::runtime_error("the detail fixture has no " + open);
    }
    const std::size_t unit_begin = begin + open.size();
    return {end, page.substr(unit_begin, end - unit_begin)};
}

}  // namespace

std::string photoLikeJpeg(int width, int height, int quality, double noise_sigma) {
    return take(photoLike(width, height, noise_sigma)
                    .jpegsave_buffer(VImage::option()->set("Q", quality)->set("strip", true)));
}

std::string photoLikePng(int width, int height, double noise_sigma) {
    return take(photoLike(width, height, noise_sigma).pngsave_buffer());
}

std::string largePhotoJpeg() {
    return photoLikeJpeg(4000, 3000, 90, 2.0);
}

std::string typicalJpeg() {
    // Noise enough to land at about 60 KB.
    return photoLikeJpeg(600, 450, 85, 10.0);
}

std::string truecolourPng() {
    return photoLikePng(1200, 900, 2.0);
}

// More related plants in the side list (links and pictures) and a longer care article (plain
// text), in turn. Built from the fixture's own bytes, so the page stays GBK and its description
// lines stay the same.
std::string detailPageOfSize(std::size_t size) {
    std::string page = readDetailFixture();
    const Growth related = growthOf(page, "<ul class=\"relList\">", "</ul>");
    const Growth article = growthOf(page, "</h2>", "</div>");
    std::string more_related;
    std::string more_article;
    for (bool turn = false; page.size() + more_related.size() + more_article.size() < size;
         turn = !turn) {
        (turn ? more_article : more_related) += (turn ? article : related).unit;
    }
    // The article comes after the list, so it is grown first to keep the list's offset valid.
    page.insert(article.insert_at, more_article);
    page.insert(related.insert_at, more_related);
    return page;
}
