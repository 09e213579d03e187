#pragma once

#include <string>

// Appends a code point as UTF-8; the caller passes only well-formed values (what decodeUtf8 gives).
void appendUtf8(std::string& text, char32_t character);
// Bytes appendUtf8 writes for a code point.
std::size_t utf8Length(char32_t character);
