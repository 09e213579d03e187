#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Inputs made at run time, so nothing large is committed. The same calls give the same bytes on
// every run, which lets the peers in bench/peers read exactly what the benchmarks read.

// Photo-like pictures: smooth gradients under fine noise, the mix a camera or a website's
// thumbnails give a JPEG decoder to chew on.
std::string photoLikeJpeg(int width, int height, int quality, double noise_sigma);
std::string photoLikePng(int width, int height, double noise_sigma);

// The three pictures the picture pipeline is measured on.
std::string largePhotoJpeg();  // 4000 × 3000, quality 90
std::string typicalJpeg();     // 600 × 450, about 60 KB, as the website serves them
std::string truecolourPng();   // 1200 × 900, no transparency

// The GBK detail page fixture grown to about `size` bytes the way real pages are longer.
std::string detailPageOfSize(std::size_t size);

// The eleven description lines of each plant of the demo site, read from its pages as the crawler
// reads them: records of the website's real size.
std::vector<std::vector<std::string>> demoSiteDescriptions();
