#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Files.h"
#include "TempDir.h"
#include "launcher/UserFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string shipped_icon = "the shipped icon";

class UserFolderTest : public ::testing::Test {
protected:
    void SetUp() override { writeFile(icon, shipped_icon); }

    std::vector<std::string> iconFolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(user / "resources" / "icon")) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempDir temp;
    const fs::path icon = temp / "icon.png";
    const fs::path user = temp / "users folder" / "Halvorin";
    const fs::path user_icon = user / "resources" / "icon" / "icon.png";
};

TEST_F(UserFolderTest, PreparesTheIconWhereTheUserHasNone) {
    const struct {
        const char* situation;
        const char* existing_icon;  // nullptr: no folder at all
    } cases[] = {
        {"first start", nullptr},
        {"an empty icon left behind", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        fs::remove_all(user);
        if (c.existing_icon) {
            fs::create_directories(user_icon.parent_path());
            writeFile(user_icon, c.existing_icon);
        }
        prepareUserFolder(user, icon);
        EXPECT_EQ(readFile(user_icon), shipped_icon);
        EXPECT_EQ(iconFolderNames(), std::vector<std::string>{"icon.png"});
    }
}

TEST_F(UserFolderTest, KeepsTheUsersIconAndCollection) {
    const fs::path record = user / "resources" / "succulents" / fs::u8path("熊童子") / "info.pkl";
    fs::create_directories(record.parent_path());
    fs::create_directories(user_icon.parent_path());
    writeFile(record, "a record");
    writeFile(user_icon, "the user's icon");

    prepareUserFolder(user, icon);
    EXPECT_EQ(readFile(user_icon), "the user's icon");
    EXPECT_EQ(readFile(record), "a record");
}

TEST_F(UserFolderTest, FailsWithoutLeavingAPartialIcon) {
    fs::remove(icon);
    EXPECT_THROW(prepareUserFolder(user, icon), fs::filesystem_error);
    EXPECT_TRUE(iconFolderNames().empty());

    // A file where the folder should be.
    fs::remove_all(user);
    writeFile(user, "not a folder");
    writeFile(icon, shipped_icon);
    EXPECT_THROW(prepareUserFolder(user, icon), fs::filesystem_error);
}

}  // namespace
