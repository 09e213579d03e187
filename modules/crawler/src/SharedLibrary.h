#pragma once

#include <filesystem>

namespace crawler {

// A loaded shared library, closed by the destructor (SharedLibraryPosix.cpp,
// SharedLibraryWindows.cpp). Once loaded it stays mapped until the process ends, whatever closes
// it: the libraries it brings in register exit handlers of their own, which must not outlive
// their code.
class SharedLibrary {
public:
    // Throws CrawlerModuleError with the system's reason.
    explicit SharedLibrary(const std::filesystem::path& file);
    ~SharedLibrary();

    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    using Function = void (*)();
    // Null when the library exports no function of that name.
    Function function(const char* name) const;

    // The folder of the running program's executable file.
    static std::filesystem::path programFolder();

private:
    void* handle;
};

}  // namespace crawler
