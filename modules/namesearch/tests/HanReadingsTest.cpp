#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "namesearch/HanReadings.h"

namespace namesearch {

namespace {

std::vector<std::string> readings(char32_t character) {
    std::vector<std::string> found;
    for (const std::uint16_t syllable : han::readingsOf(character)) {
        found.emplace_back(han::syllableText(syllable));
    }
    return found;
}

TEST(HanReadingsTest, CommonReadingsWithoutTonesCustomaryFirst) {
    EXPECT_EQ(readings(U'熊'), (std::vector<std::string>{"xiong"}));
    EXPECT_EQ(readings(U'长'), (std::vector<std::string>{"zhang", "chang"}));
    EXPECT_EQ(readings(U'行'), (std::vector<std::string>{"xing", "hang"}));
    // "ü" either way a keyboard user types it.
    EXPECT_EQ(readings(U'绿'), (std::vector<std::string>{"lv", "lu"}));
    // Readings only the historical dictionary gives are left out: 童 is never "zhong".
    EXPECT_EQ(readings(U'童'), (std::vector<std::string>{"tong"}));
    // Extension A and the compatibility block are covered too.
    EXPECT_FALSE(readings(U'㐀').empty());
}

TEST(HanReadingsTest, OtherCharactersHaveNoReadings) {
    for (const char32_t character : {U'a', U'Z', U'-', U'ー', U'😀', U'\U0002A6A5', U'\x10FFFF'}) {
        EXPECT_TRUE(han::readingsOf(character).empty()) << static_cast<unsigned>(character);
    }
    EXPECT_TRUE(han::syllableText(65'535).empty());
}

TEST(HanReadingsTest, TraditionalCharactersReadAsSimplified) {
    EXPECT_EQ(han::simplifiedOf(U'師'), U'师');
    EXPECT_EQ(han::simplifiedOf(U'長'), U'长');
    EXPECT_EQ(han::simplifiedOf(U'錦'), U'锦');
    // Characters also in simplified use stay, as do simplified and non-Han ones.
    EXPECT_EQ(han::simplifiedOf(U'乾'), U'乾');
    EXPECT_EQ(han::simplifiedOf(U'师'), U'师');
    EXPECT_EQ(han::simplifiedOf(U'A'), U'A');
    EXPECT_EQ(han::simplifiedOf(U'\U0002A6A5'), U'\U0002A6A5');
}

}  // namespace

}  // namespace namesearch
