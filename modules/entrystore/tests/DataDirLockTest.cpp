#include "entrystore/DataDirLock.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <stdexcept>
#include <string>

#include "TempDir.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace fs = std::filesystem;

namespace entrystore {

namespace {

// The holder talks through POSIX pipes; on Windows only the in-process tests below run, which go
// through the same LockFileEx calls.
#ifndef _WIN32
// The lock holder program on a data directory, in a process of its own; it ends when its input
// does, so it can't outlive a test that dies.
class LockHolderProcess {
public:
    explicit LockHolderProcess(const fs::path& data_dir) {
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0) {
            throw std::runtime_error("no pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        const std::string dir = data_dir.string();
        char* const argv[] = {const_cast<char*>(LOCK_HOLDER_BINARY), const_cast<char*>(dir.c_str()),
                              nullptr};
        const int spawned = posix_spawn(&pid, LOCK_HOLDER_BINARY, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        to_holder = input[1];
        from_holder = output[0];
        if (spawned != 0) {
            throw std::runtime_error("cannot start " + std::string(LOCK_HOLDER_BINARY));
        }
    }
    ~LockHolderProcess() {
        close(to_holder);
        close(from_holder);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    LockHolderProcess(const LockHolderProcess&) = delete;
    LockHolderProcess& operator=(const LockHolderProcess&) = delete;

    // "locked" or "busy", once the holder has tried.
    std::string reply() const {
        std::string line;
        char c = 0;
        while (read(from_holder, &c, 1) == 1 && c != '\n') {
            line.push_back(c);
        }
        return line;
    }

    void kill() const {
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }

private:
    pid_t pid = 0;
    int to_holder = -1;
    int from_holder = -1;
};

#endif

TEST(DataDirLock, TheLockFileSitsBesideTheDataDirectory) {
    for (const char* spelling : {"data/succulents", "data/succulents/", "data/./succulents"}) {
        EXPECT_EQ(DataDirLock::lockFileOf(spelling), fs::path("data/succulents.lock")) << spelling;
    }
}

TEST(DataDirLock, OneHolderAtATimeWithinAProcess) {
    TempDir root;
    const fs::path data_dir = root / "succulents";
    std::optional<DataDirLock> first = DataDirLock::tryAcquire(data_dir);
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(DataDirLock::tryAcquire(data_dir / "").has_value());
    EXPECT_FALSE(fs::exists(data_dir)) << "the store creates the data directory, not the lock";

    // Moving the lock keeps it held; only the last owner's end releases it.
    std::optional<DataDirLock> moved = std::move(first);
    first.reset();
    EXPECT_FALSE(DataDirLock::tryAcquire(data_dir).has_value());
    moved.reset();
    EXPECT_TRUE(DataDirLock::tryAcquire(data_dir).has_value());

    EXPECT_THROW(DataDirLock::tryAcquire(root / "missing" / "succulents"), fs::filesystem_error);
}

#ifndef _WIN32
TEST(DataDirLock, ExcludesOtherProcessesUntilTheHolderDies) {
    TempDir root;
    const fs::path data_dir = root / "succulents";
    {
        const std::optional<DataDirLock> ours = DataDirLock::tryAcquire(data_dir);
        ASSERT_TRUE(ours.has_value());
        EXPECT_EQ(LockHolderProcess(data_dir).reply(), "busy");
    }

    const LockHolderProcess holder(data_dir);
    ASSERT_EQ(holder.reply(), "locked");
    EXPECT_FALSE(DataDirLock::tryAcquire(data_dir).has_value());
    // Killed, as an update may be: the system releases the lock, and no stale one stays behind.
    holder.kill();
    EXPECT_TRUE(DataDirLock::tryAcquire(data_dir).has_value());
}
#endif

}  // namespace

}  // namespace entrystore
