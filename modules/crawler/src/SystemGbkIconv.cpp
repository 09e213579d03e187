/*
 * Converts GBK pairs to UTF-8 through one iconv descriptor, opened by the constructor, reused for
 * each pair and closed by the destructor.
 */
#include <iconv.h>

#include "SystemGbk.h"
#include "crawler/CrawlError.h"

namespace crawler {

namespace {

iconv_t converterOf(std::intptr_t handle) {
    return reinterpret_cast<iconv_t>(handle);
}

// iconv_open() reports failure as -1 cast to iconv_t, not as null.
const std::intptr_t no_converter = -1;

}  // namespace

SystemGbk::SystemGbk() : converter(reinterpret_cast<std::intptr_t>(iconv_open("UTF-8", "GBK"))) {
    if (converter == no_converter) {
        throw CrawlError("this system has no GBK converter");
    }
}

SystemGbk::~SystemGbk() {
    iconv_close(converterOf(converter));
}

std::size_t SystemGbk::convertPair(unsigned char lead, unsigned char trail, char* out) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char* in_ptr = in;
    std::size_t in_left = sizeof in;
    char* out_ptr = out;
    std::size_t out_left = 16;
    // Puts the descriptor back in its initial state, so a pair that failed can't affect this one.
    iconv(converterOf(converter), nullptr, nullptr, nullptr, nullptr);
    const std::size_t result =
        iconv(converterOf(converter), &in_ptr, &in_left, &out_ptr, &out_left);
    if (result == static_cast<std::size_t>(-1) || in_left != 0) {
        return 0;
    }
    return static_cast<std::size_t>(out_ptr - out);
}

}  // namespace crawler
