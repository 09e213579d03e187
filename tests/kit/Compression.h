#pragma once

#include <string>

// zlib's deflate with the given window bits: 15 for a zlib stream ("deflate"), 31 for gzip.
std::string compressed(const std::string& data, int window_bits);
inline std::string gzipped(const std::string& data) {
    return compressed(data, 31);
}
