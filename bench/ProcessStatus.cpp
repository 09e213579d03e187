/*
 * Scans the status file line by line for the first field of the given name.
 */
#include "ProcessStatus.h"

#include <fstream>
#include <string>

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            // stol skips the blanks before the number and stops at the unit.
            return std::stol(line.substr(prefix.size()));
        }
    }
    return -1;
}
