#pragma once

#include <string>
#include <vector>

// Small files that declare far more than they hold, files in formats no website serves photos in,
// and other shapes a hostile site could store as "show.jpg". Each is made at run time.
struct HostilePicture {
    std::string what;
    std::string bytes;
    // Refused before decoding; the rest, cut short, may show what they hold.
    bool refused = true;
};

// Valid headers declaring pictures of width × height in each format, with a scrap of data.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height, bool interlaced = false);
std::string gifDeclaring(int width, int height);
std::string bmpDeclaring(int width, int height);
std::string webpDeclaring(int width, int height, bool lossless);
std::string jpegDeclaring(int width, int height, bool progressive);

// Every kind above at the sizes the bounds are there for, the foreign formats, progressive JPEGs
// of too many scans, and a truncated picture of each format.
std::vector<HostilePicture> hostilePictures();
