#include <gtest/gtest.h>

#include <fstream>

#include "SiteFixture.h"
#include "crawler/CrawlerModule.h"
#include "entrystore/EntryFiles.h"

namespace fs = std::filesystem;

namespace crawler {

namespace {

class CrawlerModuleTest : public ::testing::Test, public SiteFixture {};

// What the loader refuses, each with the error an update fails with, and again on a second try:
// no file, a file that is no library, and a module of another build.
TEST_F(CrawlerModuleTest, RefusesWhatIsNoModule) {
    std::ofstream(root / "text.so") << "not a library";
    for (const fs::path& file :
         {root / "missing.so", root / "text.so", fs::u8path(OTHER_BUILD_MODULE_FILE)}) {
        SCOPED_TRACE(file.u8string());
        CrawlerModule module(file);
        EXPECT_THROW(module.factory(), CrawlerModuleError);
        EXPECT_THROW(module.factory(), CrawlerModuleError);
    }
}

// The built module's factory makes a crawler that walks the site with the settings given.
TEST_F(CrawlerModuleTest, TheBuiltModuleCrawlsWithTheSettingsGiven) {
    servePages({{{"a1", "Plant a1"}}, {{"b1", "Plant b1"}}});
    CrawlerModule module(fs::u8path(CRAWLER_MODULE_FILE));
    const std::unique_ptr<Crawler> crawler = module.factory().make(settings(), std::nullopt);
    EXPECT_EQ(crawler->pageUrls(), (std::vector<std::string>{listUrl(1), listUrl(2)}));
    EXPECT_EQ(crawler->pagePointer(), -1);
    EXPECT_FALSE(crawler->next());
    EXPECT_FALSE(crawler->next());
    EXPECT_TRUE(crawler->next());
    EXPECT_TRUE(fs::exists(data_dir / "Plant b1" / entrystore::record_file_name));
    EXPECT_EQ(&module.factory(), &module.factory());
}

}  // namespace

}  // namespace crawler
