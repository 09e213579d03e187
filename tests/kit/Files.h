#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Whole files, for inputs a test or a benchmark made itself: no bound, and any failure throws
// std::runtime_error.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);
// A file under tests/fixtures.
std::string readFixture(const std::string& relative_path);
