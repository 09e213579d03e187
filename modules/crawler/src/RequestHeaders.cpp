/*
 * Supplies the header values that requests are sent with and draws one User-Agent and one Referer
 * from them. The tables are returned by value; SucculentCrawler keeps them as members and passes
 * them to drawHeaders together with its own random engine. The two picks are independent, so any
 * agent can appear with any referer.
 */
#include "crawler/RequestHeaders.h"

namespace crawler {

// Adjacent literals join into one string, so the comma after the second half is what ends an
// entry. Dropping one would fuse two agents into a single value.
std::vector<std::string> userAgentTable() {
    return {
        "Mozilla/5.0 (Linux; Android 5.1.1; Z828 Build/LMY47V) AppleWebKit/537.36 (KHTML, like "
        "Gecko) Chrome/42.0.2311.111 Mobile Safari/537.36",
        "Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/50.0.2661.75 Safari/537.36",
        "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_8_2) AppleWebKit/537.22 (KHTML, like Gecko) "
        "Chrome/25.0.1364.172 Safari/537.22",
        "Mozilla/5.0 (iPad; CPU OS 8_3 like Mac OS X) AppleWebKit/600.1.4 (KHTML, like Gecko) "
        "CriOS/47.0.2526.107 Mobile/12F69 Safari/600.1.4",
        "Mozilla/5.0 (iPad; CPU OS 11_2_5 like Mac OS X) AppleWebKit/604.1.34 (KHTML, like Gecko) "
        "CriOS/64.0.3282.112 Mobile/15D60 Safari/604.1",
        "Mozilla/5.0 (Linux; Android 7.1.1; SM-T350 Build/NMF26X) AppleWebKit/537.36 (KHTML, like "
        "Gecko) Chrome/63.0.3239.111 Safari/537.36",
        "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/61.0.3163.98 Safari/537.36",
        "Mozilla/5.0 (Windows NT 5.1) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/43.0.2357.124 Safari/537.36",
        "Mozilla/5.0 (Linux; Android 6.0.1; SM-G610F Build/MMB29K) AppleWebKit/537.36 (KHTML, like "
        "Gecko) Chrome/56.0.2924.87 Mobile Safari/537.36",
        "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_11_5) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/54.0.2840.98 Safari/537.36",
        "Mozilla/5.0 (Linux; Android 5.1.1; 5065N Build/LMY47V; wv) AppleWebKit/537.36 (KHTML, "
        "like Gecko) Version/4.0 Chrome/46.0.2490.76 Mobile Safari/537.36",
        "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/51.0.2704.79 Safari/537.36",
        "Mozilla/5.0 (Windows NT 6.2; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/47.0.2526.80 Safari/537.36",
    };
}

// Draws are uniform over the entries, so listing an address twice would double its share.
std::vector<std::string> refererTable() {
    return {
        "http://www.google.com/",
        "http://www.bing.com/",
        "http://www.baidu.com/",
        "https://www.so.com/",
    };
}

// Neither table may be empty, because size() - 1 would wrap to the largest size_t and the index
// would run past the end. The agent is drawn before the referer and both draws advance the
// caller's engine, so under a fixed seed the headers depend on the order of all earlier draws.
HeaderSet drawHeaders(const std::vector<std::string>& user_agents,
                      const std::vector<std::string>& referers, std::mt19937& random) {
    // Both bounds are inclusive: thirteen agents give indexes 0 to 12.
    std::uniform_int_distribution<std::size_t> pick_agent(0, user_agents.size() - 1);
    std::uniform_int_distribution<std::size_t> pick_referer(0, referers.size() - 1);
    const std::string& agent = user_agents[pick_agent(random)];
    const std::string& referer = referers[pick_referer(random)];
    return HeaderSet{{"user-agent", agent}, {"referer", referer}};
}

}  // namespace crawler
