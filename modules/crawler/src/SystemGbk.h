#pragma once

#include <cstddef>
#include <cstdint>

namespace crawler {

// The system's own GBK conversion, asked one two-byte pair at a time: iconv, or code page 936 on
// Windows. SystemGbkIconv.cpp and SystemGbkWindows.cpp each give one form.
class SystemGbk {
public:
    // Throws CrawlError when the system has no GBK converter.
    SystemGbk();
    ~SystemGbk();
    SystemGbk(const SystemGbk&) = delete;
    SystemGbk& operator=(const SystemGbk&) = delete;

    // Writes the UTF-8 of what the pair converts to into `out` (room for 16 bytes) and returns its
    // length; 0 when the pair is not a character.
    std::size_t convertPair(unsigned char lead, unsigned char trail, char* out);

private:
    std::intptr_t converter = 0;  // an iconv_t; unused on Windows
};

}  // namespace crawler
