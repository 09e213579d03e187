#pragma once

#include <functional>

#include "crawler/CrawlerSettings.h"

class Halvorin;

// The whole program: builds the window, runs the event loop, waits for a running update, and
// returns the exit status. Kept apart from main() so tests run the very same code; `shown` lets a
// test act on the window once it is up.
int runHalvorin(int argc, char** argv, crawler::CrawlerSettings crawler_settings = {},
                const std::function<void(Halvorin&)>& shown = {});
