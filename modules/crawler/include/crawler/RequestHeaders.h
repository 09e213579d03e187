#pragma once

#include <random>
#include <string>
#include <vector>

#include "crawler/HeaderSet.h"

namespace crawler {

// The user agents requests take turns to present, in their fixed order.
std::vector<std::string> userAgentTable();
// The referrers requests take turns to present: search engines' home pages.
std::vector<std::string> refererTable();

// {"user-agent": one of user_agents, "referer": one of referers}, each drawn uniformly and
// independently.
HeaderSet drawHeaders(const std::vector<std::string>& user_agents,
                      const std::vector<std::string>& referers, std::mt19937& random);

}  // namespace crawler
