#pragma once

#include <cstddef>
#include <string>

// Markup that costs libxml2's HTML parser the most for its size, for the tests, the benchmarks
// and the fuzzing seeds. The parser checks each attribute of a tag against those before it and
// appends it to the end of the element's list: a tag costs the square of its attributes.

// One div of `count` distinct attributes, nine bytes each: at 99,000 an 880 KB page that took
// libxml2 a minute.
std::string divOfAttributes(std::size_t count);

// Divs of `per_tag` distinct attributes each, as many as hold `items` tags and attributes in all
// (a start and an end tag count one each): what costs the parser most within a bound on both.
std::string divsOfAttributes(std::size_t per_tag, std::size_t items);
