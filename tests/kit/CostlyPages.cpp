/*
 * Builds costly markup from numbered attribute names, so that no two in a tag are alike.
 */
#include "CostlyPages.h"

#include <cstdio>

namespace {

void appendAttributes(std::string& html, std::size_t count) {
    char name[32];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, " a%07zu", i);
        html += name;
    }
}

}  // namespace

std::string divOfAttributes(std::size_t count) {
    std::string html = "<div";
    appendAttributes(html, count);
    return html + ">x</div>";
}

std::string divsOfAttributes(std::size_t per_tag, std::size_t items) {
    std::string html;
    // The 2 stands for the start and end tags: with per_tag 3 and items 12, two divs use 10 and a
    // third would need 15.
    for (std::size_t used = 0; used + per_tag + 2 <= items; used += per_tag + 2) {
        html += "<div";
        appendAttributes(html, per_tag);
        html += "></div>";
    }
    return html;
}
