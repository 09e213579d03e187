/*
 * Gives tests scratch directories, a scoped change of working directory and whole-file reads and
 * writes. Constructors and file helpers throw on failure, while the destructors ignore errors,
 * since an exception leaving a destructor would end the program.
 */
#include "TempDir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("halvorin-test-" + std::to_string(random()));
        // create_directory() returns false when the name is already taken, so a clash leads to
        // another random name; other errors throw.
        if (fs::create_directory(candidate)) {
            directory = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary directory could be made");
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(directory, ignored);
}

CurrentDirectory::CurrentDirectory(const fs::path& directory) : previous(fs::current_path()) {
    fs::current_path(directory);
}

CurrentDirectory::~CurrentDirectory() {
    std::error_code ignored;
    fs::current_path(previous, ignored);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out buffered write errors, which the stream's destructor would swallow.
    // A file that failed to open is caught here as well.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string readFixture(const std::string& relative_path) {
    return readFile(fs::path(HALVORIN_FIXTURES_DIR) / relative_path);
}
