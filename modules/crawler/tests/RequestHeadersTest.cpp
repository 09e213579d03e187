/*
 * Draws header sets with drawHeaders from the agent and referrer tables and counts how often each
 * agent, each referrer and each pair comes up. The counts must lie near an even share, which tests
 * both the fairness of each draw and their independence. A second test checks the form of the
 * referrer URLs.
 */
#include <gtest/gtest.h>

#include <map>

#include "crawler/RequestHeaders.h"

namespace crawler {

namespace {

TEST(RequestHeaders, DrawsEveryAgentAndReferrerUniformlyAndIndependently) {
    const std::vector<std::string> agents = userAgentTable();
    const std::vector<std::string> referers = refererTable();
    ASSERT_EQ(agents.size(), 13u);
    ASSERT_EQ(referers.size(), 4u);

    std::mt19937 random(20261215);
    // Divisible by 13, 4 and 52, so the expected counts are exact: 4000 per agent, 13000 per
    // referrer and 1000 per pair.
    constexpr int draws = 52'000;
    std::map<std::string, int> agent_counts, referer_counts;
    std::map<std::pair<std::string, std::string>, int> pair_counts;
    for (int draw = 0; draw < draws; ++draw) {
        const HeaderSet headers = drawHeaders(agents, referers, random);
        ASSERT_EQ(headers.entries().size(), 2u);
        ASSERT_EQ(headers.entries()[0].first, "user-agent");
        ASSERT_EQ(headers.entries()[1].first, "referer");
        const std::string& agent = headers.entries()[0].second;
        const std::string& referer = headers.entries()[1].second;
        ++agent_counts[agent];
        ++referer_counts[referer];
        ++pair_counts[{agent, referer}];
    }
    // Bounds of about five standard deviations: a fair draw fails them about once in a million.
    for (const std::string& agent : agents) {
        // A duplicate in the table would share one key and reach about 8000, so this also shows
        // that the agents are distinct.
        EXPECT_NEAR(agent_counts[agent], draws / 13, 300) << agent;
    }
    for (const std::string& referer : referers) {
        EXPECT_NEAR(referer_counts[referer], draws / 4, 500) << referer;
    }
    // 13 agents times 4 referrers. If one random index chose both, the single counts could look
    // fair while most pairs never appeared.
    EXPECT_EQ(pair_counts.size(), 52u);
    for (const auto& [pair, count] : pair_counts) {
        EXPECT_NEAR(count, draws / 52, 155) << pair.first << " with " << pair.second;
    }
}

TEST(RequestHeaders, ReferrersAreBareHomePages) {
    for (const std::string& referer : refererTable()) {
        const auto scheme_end = referer.find("://");
        ASSERT_NE(scheme_end, std::string::npos) << referer;
        // The first slash after "://" must be the last character, so both a longer path and a
        // missing final slash fail.
        EXPECT_EQ(referer.find('/', scheme_end + 3), referer.size() - 1) << referer;
    }
}

}  // namespace

}  // namespace crawler
