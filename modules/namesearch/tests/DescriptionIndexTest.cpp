#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "namesearch/DescriptionIndex.h"
#include "text/Utf8.h"

namespace namesearch {

// The popup's rows are checked on the window; these are the index's own reading of lines and its
// bounds.
namespace {

using Lines = std::vector<std::string>;
using Records = std::map<std::string, std::optional<Lines>>;

DescriptionIndex indexOf(const Records& records) {
    std::vector<std::string> names;
    for (const auto& [name, lines] : records) {
        names.push_back(name);
    }
    return DescriptionIndex(names,
                            [&records](const std::string& name) { return records.at(name); });
}

// Each finding as "name: line [match]".
std::vector<std::string> found(const DescriptionIndex& index, std::string_view typed) {
    std::vector<std::string> rows;
    for (const DescriptionIndex::Match& match : index.find(typed)) {
        const DescriptionIndex::MatchedLine line = index.line(match);
        rows.push_back(std::string(index.name(match.entry)) + ": " + line.text + " [" +
                       std::to_string(line.match_begin) + "+" + std::to_string(line.match_length) +
                       "]");
    }
    return rows;
}

TEST(DescriptionIndexTest, FindsEachEntryOnceByItsFirstMatchingLine) {
    const DescriptionIndex index = indexOf({
        {"玉露", Lines{"季节: 春秋型", "日照说明: 喜明亮的散射光", "浇水说明: 夏季少浇"}},
        {"熊童子", Lines{"季节: 春秋型", "日照说明: 夏季需遮阴", "英文学名: Cotyledon"}},
        {"生石花", Lines{"季节: 冬型", "日照说明: 喜光與散射光", "英文学名: Lithops"}},
        {"破损", std::nullopt},
    });
    EXPECT_EQ(index.size(), 3u) << "the unreadable record is left out";
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        // Names in code point order: 熊 before 玉 before 生.
        {"散射光",
         {"玉露: 日照说明: 喜明亮的散射光 [10+3]", "生石花: 日照说明: 喜光與散射光 [9+3]"}},
        {"夏季", {"熊童子: 日照说明: 夏季需遮阴 [6+2]", "玉露: 浇水说明: 夏季少浇 [6+2]"}},
        // Traditional typed or written, and letters in any case; the line shows as written.
        {"光与", {"生石花: 日照说明: 喜光與散射光 [7+2]"}},
        {"COTY", {"熊童子: 英文学名: Cotyledon [6+4]"}},
        {"ｌｉｔｈ", {"生石花: 英文学名: Lithops [6+4]"}},
        // Too short, across two lines, nowhere.
        {"冬", {}},
        {"春秋型日照", {}},
        {"型\n日照", {}},
        {"断水", {}},
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(found(index, typed), expected) << typed;
    }
    EXPECT_EQ(index.entryNamed("生石花"), 2u);
    EXPECT_EQ(index.entryNamed("破损"), std::nullopt);
}

// Texts of few, common bytes, which the scan reads sixteen starts at a time with the typed text's
// rarest bytes first: matches at each offset of a block, in the starts short of a whole block at
// the text's end, and near-misses, found exactly where a plain search finds them.
TEST(DescriptionIndexTest, TextsOfCommonBytesAreFoundWhereverAMatchStarts) {
    const std::string filler = "ab ba ab ba ab ba ab ba ab ba ab ba ab ba ab ba ab ba ";
    const std::pair<std::string, std::string> cases[] = {
        {"aa", filler},
        {"aa", filler + "aa"},
        {"aa", "aa" + filler},
        {"bab", filler + "bab"},
        {"ab ab", filler},
        {"aaaaaaaa", "aaaaaaa aaaaaaa aaaaaaa aaaaaaa aaaaaaaa"},
        {"aaaaaaaa", "aaaaaaa aaaaaaa aaaaaaa aaaaaaa aaaaaaab"},
        {"ab ab ab ab abb", filler + "ab ab ab ab abb" + filler},
        {"ab ab ab ab abb", filler + "ab ab ab ab ab" + filler},
    };
    for (const auto& [typed, line] : cases) {
        for (std::size_t shift = 0; shift < 17; ++shift) {
            const std::string shifted = std::string(shift, ' ') + line;
            Records records;
            records["a"] = Lines{filler, "ba ab"};
            records["b"] = Lines{shifted};
            const DescriptionIndex index = indexOf(records);
            const std::size_t expected = shifted.find(typed);
            const std::vector<DescriptionIndex::Match> matches = index.find(typed);
            const bool in_b = !matches.empty() && index.name(matches.back().entry) == "b";
            EXPECT_EQ(in_b, expected != std::string::npos) << typed << " / " << shifted;
            if (in_b) {
                EXPECT_EQ(index.line(matches.back()).match_begin, expected)
                    << typed << " / " << shifted;
            }
        }
    }
}

// However little work a search is given, it finds what the whole search finds first, in name
// order, never more for less work, and says whether it got through: short typed text compared a

// Several words, over more text than one run of the search: the entries whose name or lines hold
// every word, however the work given falls among the runs, the words and the names; short of work,
// the first of them in name order and never more for less.
TEST(DescriptionIndexTest, EveryWordIsFoundAsFarAsTheWorkReaches) {
    Records records;
    // Common bytes, which a word made of them can only be compared along; "abb" is in some lines.
    // An entry holds less than the bound of what is kept of it.
    std::string filler;
    while (filler.size() < 500) {
        filler += "ab ";
    }
    std::vector<std::string> names;
    for (int k = 0; k < 300; ++k) {
        const std::string name = "e" + std::to_string(1000 + k) + (k % 5 == 0 ? "白锦" : "");
        Lines lines{filler};
        if (k % 3 == 0) {
            lines.push_back("季节: 冬型");
        }
        if (k % 2 == 0) {
            lines.push_back(filler + "繁殖: 叶插");
        }
        if (k % 7 < 3) {
            lines.push_back(filler + "abb");
        }
        records[name] = lines;
        names.push_back(name);
    }
    const DescriptionIndex index = indexOf(records);
    for (const std::string typed : {"冬型 叶插", "叶插\u3000白锦", "白锦 冬型 叶插", "冬型 abb",
                                    "abb 白锦", "冬型 叶插 花"}) {
        const std::vector<std::string_view> words = DescriptionIndex::wordsOf(typed);
        std::vector<std::string> holding;
        for (const auto& record : records) {
            // Named, not bound: a lambda may not capture a structured binding.
            const std::string& name = record.first;
            const auto& lines = record.second;
            const bool every = std::all_of(words.begin(), words.end(), [&](std::string_view word) {
                return text::countCodePoints(word) >= 2 &&
                       (name.find(word) != std::string::npos ||
                        std::any_of(lines->begin(), lines->end(), [word](const std::string& line) {
                            return line.find(word) != std::string::npos;
                        }));
            });
            if (every) {
                holding.push_back(name);
            }
        }
        std::size_t found_before = 0;
        for (std::size_t work = 0;; work = work * 3 / 2 + 1) {
            ASSERT_LT(work, 100'000'000u) << typed << " is never searched whole";
            const DescriptionIndex::Found found = index.findWords(typed, work);
            std::vector<std::string> listed;
            for (const DescriptionIndex::Match& match : found.matches) {
                listed.emplace_back(index.name(match.entry));
            }
            ASSERT_LE(listed.size(), holding.size()) << typed;
            EXPECT_TRUE(std::equal(listed.begin(), listed.end(), holding.begin())) << typed;
            EXPECT_GE(listed.size(), found_before) << typed << " with " << work;
            found_before = listed.size();
            if (found.whole) {
                EXPECT_EQ(listed, holding) << typed;
                break;
            }
        }
    }
}
// block at a time, by a rare byte, and long typed text skipped over.
TEST(DescriptionIndexTest, ASearchShortOfWorkFindsTheFirstEntriesAndSaysSo) {
    Records records;
    const std::string filler(200, 'a');
    records["a"] = Lines{filler + "叶片肥厚", "夏季休眠 ab ab ab ab abb"};
    records["b"] = Lines{"夏季需要遮阴" + filler, "冬季断水，夏季通风"};
    records["c"] = Lines{filler + "喜光"};
    records["d"] = Lines{"春秋生长 ab ab ab ab abb", filler + "夏季"};
    const DescriptionIndex index = indexOf(records);
    const auto places = [](const std::vector<DescriptionIndex::Match>& matches) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> found_at;
        for (const DescriptionIndex::Match& match : matches) {
            found_at.emplace_back(match.entry, match.begin);
        }
        return found_at;
    };
    for (const std::string typed : {"夏季", "aa", "喜光", "断水，夏", "ab ab ab ab abb"}) {
        const auto whole = places(index.find(typed));
        ASSERT_FALSE(whole.empty()) << typed;
        std::size_t found_before = 0;
        for (std::size_t work = 0;; ++work) {
            ASSERT_LT(work, 100'000u) << typed << " is never searched whole";
            const DescriptionIndex::Found found = index.find(typed, work);
            const auto found_at = places(found.matches);
            ASSERT_LE(found_at.size(), whole.size()) << typed;
            EXPECT_TRUE(std::equal(found_at.begin(), found_at.end(), whole.begin())) << typed;
            EXPECT_GE(found_at.size(), found_before) << typed << " with " << work;
            found_before = found_at.size();
            if (found.whole) {
                EXPECT_EQ(found_at, whole) << typed;
                break;
            }
        }
    }
}

TEST(DescriptionIndexTest, HostileLinesAreReadSafelyAndCutToTheBound) {
    const std::string long_line =
        "日照: " + std::string(3 * DescriptionIndex::max_entry_bytes, 'a');
    const DescriptionIndex index = indexOf({
        {"坏字节", Lines{"季节: \xff\xfe夏型"}},
        {"控制符", Lines{"季节:\n夏\t型\x7f"}},
        {"长行", Lines{"季节: 长", long_line, "浇水: 夏型"}},
        {"空", Lines{}},
    });
    EXPECT_EQ(index.size(), 3u) << "an entry without lines is left out";
    EXPECT_EQ(found(index, "\xef\xbf\xbd\xef\xbf\xbd"),
              std::vector<std::string>{"坏字节: 季节: \xef\xbf\xbd\xef\xbf\xbd夏型 [4+2]"});
    EXPECT_EQ(found(index, "夏 型"), std::vector<std::string>{"控制符: 季节: 夏 型  [4+3]"});
    // The long line is kept up to the entry's bound, and what follows it not at all.
    const std::vector<DescriptionIndex::Match> cut = index.find("aaaa");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(index.line(cut[0]).text.size() + std::string("季节: 长\n\n").size(),
              DescriptionIndex::max_entry_bytes);
    EXPECT_EQ(found(index, "夏型").size(), 1u) << "the line past the bound is not kept";
    EXPECT_LE(index.memoryBytes(), 2 * index.textBytes() + 256);
}

TEST(DescriptionIndexTest, ManyShortLinesKeptAsWrittenCostNoMoreThanTheBound) {
    const DescriptionIndex index({"大写"}, [](const std::string&) { return Lines(1'000, "AB"); });
    const std::vector<DescriptionIndex::Match> matches = index.find("ab");
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(index.line(matches[0]).text, "AB");
    EXPECT_LE(index.memoryBytes(), DescriptionIndex::max_entry_bytes + 64);
}

TEST(DescriptionIndexTest, AtMostTheBoundsAreKept) {
    std::vector<std::string> names;
    for (std::size_t k = 0; k <= DescriptionIndex::max_entries; ++k) {
        names.push_back("n" + std::to_string(1'000'000 + k));
    }
    const DescriptionIndex many(names,
                                [](const std::string& name) { return Lines{"名: " + name}; });
    EXPECT_EQ(many.size(), DescriptionIndex::max_entries);
    EXPECT_EQ(many.find("n1000000").size(), 1u);
    EXPECT_TRUE(many.find(names.back()).empty());

    // Whole entries of the largest size each, until the text's bound is reached.
    const std::string line(DescriptionIndex::max_entry_bytes - 1, 'x');
    const DescriptionIndex large(names, [&line](const std::string&) { return Lines{line}; });
    EXPECT_EQ(large.size(), DescriptionIndex::max_text_bytes / DescriptionIndex::max_entry_bytes);
    EXPECT_LE(large.textBytes(), DescriptionIndex::max_text_bytes);
}

}  // namespace

}  // namespace namesearch
