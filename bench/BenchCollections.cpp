/*
 * Makes repeatable data for search benchmarks by drawing from generators with fixed seeds.
 * Ordinary collections pair made-up names with lines mixed from the demo site's plants, and an
 * index can be built over such a pair; the costly names are spelled from the characters that rank
 * highest by number of readings.
 */
#include "BenchCollections.h"

#include <QString>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>
#include <set>

#include "BenchInputs.h"
#include "namesearch/HanReadings.h"
#include "namesearch/NameIndex.h"

using namesearch::DescriptionIndex;
using namesearch::NameIndex;
namespace han = namesearch::han;

std::vector<std::string> succulentNames(int count) {
    static const char* const characters[] = {
        "熊", "童", "子", "玉", "露", "桃", "美", "人", "虹", "之", "黑", "王", "生", "石", "花",
        "观", "音", "莲", "条", "纹", "十", "二", "卷", "乙", "女", "心", "吉", "娃", "芦", "荟",
        "月", "影", "白", "牡", "丹", "雪", "蓝", "火", "祭", "星", "钱", "串", "紫", "珍", "珠",
        "静", "夜", "姬", "秀", "丽", "胧", "初", "恋", "黄", "千", "佛", "手", "宝", "草", "寿",
        "福", "娘", "长", "法", "师", "锦", "红", "粉", "绿", "冰", "晶", "兔", "耳", "鹿", "角"};
    std::mt19937 random(15);
    std::uniform_int_distribution<std::size_t> character(0, std::size(characters) - 1);
    std::uniform_int_distribution<int> length(2, 5), kind(0, 19);
    std::set<std::string> names;
    // The set drops repeats, so drawing goes on until `count` different names exist; they come out
    // sorted by bytes, not in drawing order.
    while (names.size() < static_cast<std::size_t>(count)) {
        std::string name;
        for (int k = length(random); k > 0; --k) {
            name += characters[character(random)];
        }
        const int extra = kind(random);
        // Of 20 equally likely kinds, 0 adds the character and 1 adds a number: 1 * 7 plus a draw
        // of 2 to 5, so 9 to 12.
        name += extra == 0 ? "锦" : extra == 1 ? std::to_string(extra * 7 + length(random)) : "";
        names.insert(name);
    }
    return {names.begin(), names.end()};
}

const Collection& collectionOf(int count) {
    static std::map<int, Collection> made;
    Collection& collection = made[count];
    if (!collection.names.empty()) {
        return collection;
    }
    const std::vector<std::vector<std::string>> plants = demoSiteDescriptions();
    std::mt19937 random(23);
    std::uniform_int_distribution<std::size_t> plant(0, plants.size() - 1);
    collection.names = succulentNames(count);
    for (const std::string& name : collection.names) {
        std::vector<std::string>& lines = collection.lines[name];
        for (std::size_t k = 0; k < plants.front().size(); ++k) {
            // Line k is taken from line k of a plant drawn afresh each time, so every plant needs
            // at least as many lines as the first.
            lines.push_back(plants[plant(random)][k]);
        }
    }
    return collection;
}

DescriptionIndex descriptionIndexOf(const Collection& collection) {
    return DescriptionIndex(collection.names, [&collection](const std::string& name) {
        return std::optional<std::vector<std::string>>(collection.lines.at(name));
    });
}

std::vector<char32_t> manyReadingCharacters() {
    std::vector<std::pair<std::size_t, char32_t>> ranked;
    for (char32_t character = 0x4E00; character < 0xA000; ++character) {
        const han::Readings readings = han::readingsOf(character);
        ranked.emplace_back(static_cast<std::size_t>(readings.end() - readings.begin()), character);
    }
    // Reverse iterators put the largest count first, and the higher code point first among equal
    // counts.
    std::sort(ranked.rbegin(), ranked.rend());
    std::vector<char32_t> characters;
    for (std::size_t k = 0; k < 24; ++k) {
        characters.push_back(ranked[k].second);
    }
    return characters;
}

std::string utf8Of(char32_t character) {
    return QString::fromUcs4(&character, 1).toStdString();
}

const std::vector<std::string>& worstNames() {
    static const std::vector<std::string> names = [] {
        const std::vector<char32_t> characters = manyReadingCharacters();
        std::mt19937 random(21);
        std::uniform_int_distribution<std::size_t> pick(0, characters.size() - 1);
        std::vector<std::string> made;
        for (int n = 0; n < static_cast<int>(NameIndex::max_names); ++n) {
            std::string name;
            // Each of these characters takes three bytes in UTF-8, so a name ends at most two
            // bytes short of the limit.
            while (name.size() + 3 <= NameIndex::max_name_bytes) {
                name += utf8Of(characters[pick(random)]);
            }
            made.push_back(std::move(name));
        }
        return made;
    }();
    return names;
}

std::string entryFilledWith(const std::string& unit) {
    std::string line;
    // The line stays strictly below the limit: were it 10, a unit of 3 bytes would stop at 9 and
    // one of 5 at 5. The unit must not be empty, or the loop never ends.
    while (line.size() + unit.size() < DescriptionIndex::max_entry_bytes) {
        line += unit;
    }
    return line;
}
