#include "BenchInputs.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include <algorithm>
#include <cmath>
#include <random>

#include "Files.h"
#include "PictureMakers.h"
#include "crawler/DetailPage.h"
#include "crawler/GbkDecoder.h"
#include "crawler/HtmlDocument.h"

using crawler::decodeGbk;
using crawler::HtmlDocument;
using crawler::parseDetailPage;
using picture::PixelBuffer;
using picturemakers::encodeJpegWith;
using picturemakers::encodePng;
using picturemakers::JpegOptions;

namespace {

// Three bands of fine noise over gradients that run across the picture in different directions,
// with a slow ripple so that no two rows are alike. Seeds are fixed so the bytes never change.
PixelBuffer photoLike(int width, int height, double noise_sigma) {
    constexpr double degree = 3.14159265358979323846 / 180.0;
    PixelBuffer picture{width, height, 3, {}};
    picture.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0.0, noise_sigma);
    const double w = width;
    const double h = height;
    std::uint8_t* out = picture.pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double ripple = (std::sin(x * (360.0 / (w / 7.0)) * degree) +
                                   std::cos(y * (360.0 / (h / 5.0)) * degree)) *
                                  18;
            const double bands[] = {x * (170.0 / w) + 40 + ripple, y * (150.0 / h) + 60 - ripple,
                                    (x + y) * (110.0 / (w + h)) + 70 + ripple * 0.5};
            for (const double band : bands) {
                *out++ = static_cast<std::uint8_t>(std::clamp(band + noise(random), 0.0, 255.0));
            }
        }
    }
    return picture;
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
    JpegOptions options;
    options.quality = quality;
    return encodeJpegWith(photoLike(width, height, noise_sigma), options);
}

std::string photoLikePng(int width, int height, double noise_sigma) {
    return encodePng(photoLike(width, height, noise_sigma));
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
    std::string page = readFixture("pages/detail_full.html");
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

std::vector<std::vector<std::string>> demoSiteDescriptions() {
    const std::filesystem::path pages =
        std::filesystem::path(HALVORIN_SOURCE_DIR) / "resources" / "demo-site" / "duorou" / "html";
    std::vector<std::vector<std::string>> descriptions;
    for (const auto& page : std::filesystem::directory_iterator(pages)) {
        descriptions.push_back(
            parseDetailPage(HtmlDocument::parse(decodeGbk(readFile(page.path())))));
    }
    if (descriptions.empty()) {
        throw std::runtime_error("no demo site pages in " + pages.string());
    }
    return descriptions;
}
