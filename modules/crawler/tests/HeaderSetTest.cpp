/*
 * Pins down how HeaderSet treats names: they match without regard to case, and setting a known
 * name overwrites its entry in place, while a new one goes to the end.
 */
#include "crawler/HeaderSet.h"

#include <gtest/gtest.h>

namespace crawler {

namespace {

using Entries = std::vector<HeaderSet::Entry>;

TEST(HeaderSetTest, SettingANameInAnotherCaseReplacesThatEntryWhereItStands) {
    HeaderSet headers{{"user-agent", "UA"}, {"referer", "http://random.example/"}, {"x-last", "1"}};

    headers.set("Referer", "http://site.example/list_1_2.html");

    EXPECT_EQ(headers.entries(), (Entries{{"user-agent", "UA"},
                                          {"Referer", "http://site.example/list_1_2.html"},
                                          {"x-last", "1"}}));
}

TEST(HeaderSetTest, NamesThatDifferBeyondCaseAreAppendedInOrder) {
    HeaderSet headers;
    headers.set("referer", "a");
    headers.set("referrer", "b");
    headers.set("refere", "c");

    // All three share a beginning, so comparing only a prefix would merge them.
    EXPECT_EQ(headers.entries(), (Entries{{"referer", "a"}, {"referrer", "b"}, {"refere", "c"}}));
}

TEST(HeaderSetTest, ARepeatedNameInTheInitializerListKeepsOneEntry) {
    const HeaderSet headers{{"referer", "first"}, {"user-agent", "UA"}, {"REFERER", "second"}};

    // The entry keeps the first position but takes the later spelling and value.
    EXPECT_EQ(headers.entries(), (Entries{{"REFERER", "second"}, {"user-agent", "UA"}}));
}

TEST(HeaderSetTest, GetIgnoresCaseAndTellsAbsence) {
    const HeaderSet headers{{"User-Agent", "UA"}, {"empty", ""}};

    EXPECT_EQ(headers.get("user-agent"), "UA");
    EXPECT_EQ(headers.get("USER-AGENT"), "UA");
    // A header that is present but empty must stay distinct from an absent one, which gives
    // nullopt.
    EXPECT_EQ(headers.get("empty"), "");
    EXPECT_EQ(headers.get("referer"), std::nullopt);
    EXPECT_EQ(headers.get("user-agen"), std::nullopt);
}

}  // namespace

}  // namespace crawler
