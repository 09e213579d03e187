#include <windows.h>

#include "SystemGbk.h"
#include "crawler/CrawlError.h"

namespace crawler {

namespace {

constexpr UINT gbk_code_page = 936;

// Code page 936 gives the pairs of GBK's user-defined areas private-use characters, which no page
// means; glibc's GBK, which the decoder follows, leaves them unmapped.
bool isPrivateUse(wchar_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

}  // namespace

SystemGbk::SystemGbk() {
    if (!IsValidCodePage(gbk_code_page)) {
        throw CrawlError("this system has no GBK converter");
    }
}

SystemGbk::~SystemGbk() = default;

std::size_t SystemGbk::convertPair(unsigned char lead, unsigned char trail, char* out) {
    const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    wchar_t wide[2];
    const int units = MultiByteToWideChar(gbk_code_page, MB_ERR_INVALID_CHARS, in, 2, wide, 2);
    if (units != 1 || isPrivateUse(wide[0])) {
        return 0;
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, 1, out, 16, nullptr, nullptr);
    return bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
}

}  // namespace crawler
