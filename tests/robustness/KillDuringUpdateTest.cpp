// An update killed with SIGKILL at any moment must leave every entry either complete or missing
// files, never holding a cut-short or mixed file; and the next whole update must make every entry
// complete and leave no temporary file behind.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "Files.h"
#include "SiteFixture.h"
#include "entrystore/EntryFiles.h"
#include "entrystore/RecordCodec.h"

namespace fs = std::filesystem;

using entrystore::decodeRecord;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int plant_count = 12;

// Leftovers of an interrupted save: "." + the file's name + ".tmp-" + 16 hex digits.
bool isTemporaryName(const std::string& name) {
    for (const std::string target : {entrystore::picture_file_name, entrystore::record_file_name}) {
        const std::string prefix = "." + target + ".tmp-";
        if (name.size() == prefix.size() + 16 && name.compare(0, prefix.size(), prefix) == 0 &&
            name.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos) {
            return true;
        }
    }
    return false;
}

// Waits for a child that is left to finish, and kills it if it hangs. Its exit status, or -1.
int waitForExit(ChildProcess& child) {
    if (const auto exit = child.waitFor(std::chrono::seconds(120))) {
        return exit->killed ? -1 : exit->status;
    }
    child.kill();
    child.wait();
    ADD_FAILURE() << "the update did not end";
    return -1;
}

// A picture, a detail page and so a record per plant, in two versions that the site switches
// between from one run to the next: a file that mixed the bytes of two saves would match neither.
struct Versions {
    std::string id;
    std::array<std::string, 2> picture;
    std::array<std::string, 2> record;  // info.pkl as a whole update writes it
};

// What the site serves. A base of the test placed before the site, so that it outlives the server's
// threads, which may still be answering a killed child when the test ends.
struct ServedPlants {
    std::map<std::string, Versions> plants;  // by entry name
    // Which version the site serves; switched only while no child runs.
    std::atomic<std::size_t> version{0};
};

class KillDuringUpdateTest : public ::testing::Test, public ServedPlants, public SiteFixture {
protected:
    static void SetUpTestSuite() {
        // The child inherits the environment; a proxy would take its loopback requests elsewhere.
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
            unsetEnvironmentVariable(name);
        }
    }

    // Three list pages of four plants. Pictures run from 150 KB to about 580 KB, so that writing
    // one takes a while, and all 24 have distinct sizes, so none is a cut-short copy of another.
    void serveSite() {
        std::mt19937 random(7);
        std::vector<std::vector<SitePlant>> pages(3);
        for (int k = 0; k < plant_count; ++k) {
            const SitePlant plant{"p" + std::to_string(k), "Plant " + std::to_string(k)};
            pages[static_cast<std::size_t>(k / 4)].push_back(plant);
            Versions& served = plants[plant.title];
            served.id = plant.id;
            for (std::size_t v = 0; v < 2; ++v) {
                served.picture[v].resize(150'000 + static_cast<std::size_t>(k) * 37'000 +
                                         v * 18'000);
                for (char& byte : served.picture[v]) {
                    byte = static_cast<char>(random());
                }
            }
        }
        servePages(pages);
        for (const auto& [title, served] : plants) {
            const std::string& id = served.id;
            server.on("/pictures/" + id + ".jpg",
                      [this, &served = served](const httplib::Request&, httplib::Response& out) {
                          out.set_content(served.picture[version], "image/jpeg");
                      });
            server.on("/plants/" + id + ".html",
                      [this, id](const httplib::Request&, httplib::Response& out) {
                          out.set_content(
                              detailPage("about " + id + " in version " + std::to_string(version)),
                              "text/html");
                      });
        }
    }

    std::unique_ptr<ChildProcess> startChild(const fs::path& data) {
        return std::make_unique<ChildProcess>(
            CRAWL_CHILD_BINARY, std::vector<std::string>{server.root(), data.u8string()});
    }

    // One whole update, left to finish.
    void runUpdate(const fs::path& data) { ASSERT_EQ(waitForExit(*startChild(data)), 0); }

    struct State {
        int complete = 0;
        int partial = 0;
        int temporaries = 0;
    };

    // Checks the data directory as a kill may leave it, and counts what it found. With
    // `only_version`, every file must be of that version.
    State checkData(std::optional<std::size_t> only_version = std::nullopt) {
        State state;
        for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
            const fs::path relative = fs::relative(entry.path(), root.path());
            const bool inside = relative.generic_string().rfind("resources/succulents/", 0) == 0;
            EXPECT_TRUE(inside || relative == "resources" || relative == "resources/succulents" ||
                        relative == "resources/succulents.lock")
                << relative << " is outside the data directory";
        }
        if (!fs::exists(data_dir)) {
            return state;
        }
        auto isOneOf = [only_version](const std::string& bytes,
                                      const std::array<std::string, 2>& versions) {
            for (std::size_t v = 0; v < 2; ++v) {
                if (bytes == versions[v] && (!only_version || *only_version == v)) {
                    return true;
                }
            }
            return false;
        };
        for (const auto& entry : fs::directory_iterator(data_dir)) {
            const std::string name = entry.path().filename().string();
            SCOPED_TRACE(name);
            if (!entry.is_directory() || plants.count(name) == 0) {
                ADD_FAILURE() << "not an entry of the site";
                continue;
            }
            const Versions& served = plants.at(name);
            bool has_picture = false;
            bool has_record = false;
            for (const auto& file : fs::directory_iterator(entry.path())) {
                const std::string file_name = file.path().filename().string();
                if (file_name == entrystore::picture_file_name) {
                    has_picture = true;
                    EXPECT_TRUE(isOneOf(readFile(file.path()), served.picture))
                        << "show.jpg is not a picture the site served";
                } else if (file_name == entrystore::record_file_name) {
                    has_record = true;
                    const std::string bytes = readFile(file.path());
                    EXPECT_TRUE(decodeRecord(bytes).has_value()) << "info.pkl does not decode";
                    EXPECT_TRUE(isOneOf(bytes, served.record))
                        << "info.pkl is not a record a whole save writes";
                } else if (isTemporaryName(file_name)) {
                    ++state.temporaries;
                } else {
                    ADD_FAILURE() << file_name << " does not belong in an entry";
                }
            }
            // The picture is written before the record.
            EXPECT_TRUE(has_picture || !has_record) << "a record without its picture";
            if (has_picture && has_record) {
                ++state.complete;
            } else {
                ++state.partial;
            }
        }
        return state;
    }
};

TEST_F(KillDuringUpdateTest, EveryKillLeavesWholeFilesAndTheNextUpdateCompletesAll) {
    serveSite();

    // Undisturbed updates elsewhere give the records of both versions, and the time an update
    // takes here, over which the kills are spread: the quicker of the two, since the first start
    // of a program can be far slower than the rest (Wine's, on a busy machine, several times), and
    // kills spread past the end of an update never land.
    Clock::duration update_time = Clock::duration::max();
    for (std::size_t v = 0; v < 2; ++v) {
        TempDir scratch;
        version = v;
        const Clock::time_point started = Clock::now();
        ASSERT_NO_FATAL_FAILURE(runUpdate(scratch / "succulents"));
        update_time = std::min(update_time, Clock::now() - started);
        for (auto& [name, served] : plants) {
            served.record[v] =
                readFile(scratch / "succulents" / name / entrystore::record_file_name);
        }
    }

    std::mt19937 random(20261215);
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(update_time).count());
    int kills = 0;
    int runs = 0;
    int left_temporaries = 0;
    int left_partial = 0;
    while (kills < 30 && runs < 200) {
        ++runs;
        version = static_cast<std::size_t>(runs % 2);
        const std::unique_ptr<ChildProcess> child = startChild(data_dir);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        child->kill();
        const ChildProcess::Exit exit = child->wait();
        if (exit.killed) {
            ++kills;
        } else {
            ASSERT_EQ(exit.status, 0);
        }
        SCOPED_TRACE("after run " + std::to_string(runs));
        const State state = checkData();
        left_temporaries += state.temporaries > 0;
        left_partial += state.partial > 0;
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_EQ(kills, 30) << "the update ended on its own before the kill too often";
    std::printf(
        "%d kills in %d runs, spread over %lld ms; %d left a temporary file, %d an entry without "
        "both files\n",
        kills, runs,
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(update_time).count()),
        left_temporaries, left_partial);

    version = 0;
    ASSERT_NO_FATAL_FAILURE(runUpdate(data_dir));
    const State state = checkData(0);
    EXPECT_EQ(state.complete, plant_count);
    EXPECT_EQ(state.partial, 0);
    EXPECT_EQ(state.temporaries, 0);
}

}  // namespace
