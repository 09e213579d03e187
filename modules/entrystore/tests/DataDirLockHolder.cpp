// Takes the lock of the data directory given and holds it until its standard input ends (or it is
// killed). Prints "locked" once it holds it, or "busy" and exits 1 when another holder has it.
#include <cstdio>
#include <exception>

#include "entrystore/DataDirLock.h"

using entrystore::DataDirLock;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
        return 2;
    }
    try {
        const std::optional<DataDirLock> lock = DataDirLock::tryAcquire(argv[1]);
        std::puts(lock ? "locked" : "busy");
        std::fflush(stdout);
        if (!lock) {
            return 1;
        }
        while (std::getchar() != EOF) {
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "datadir_lock_holder: %s\n", error.what());
        return 2;
    }
    return 0;
}
