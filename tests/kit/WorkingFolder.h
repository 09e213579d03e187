#pragma once

#include <filesystem>

#include "TempDir.h"

// A fresh temporary folder laid out as the program expects its working directory: the window's
// icon, and an empty data directory. Removed with everything in it when destroyed.
class WorkingFolder : public TempDir {
public:
    WorkingFolder();

    std::filesystem::path dataDir() const { return *this / "resources" / "succulents"; }
};
