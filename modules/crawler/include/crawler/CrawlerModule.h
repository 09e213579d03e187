#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "crawler/CrawlerFactory.h"

namespace crawler {

class SharedLibrary;

// The crawler module can't be loaded, or is not one: the update that needed it fails.
class CrawlerModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The crawler, with the network and HTML libraries it links, as a module loaded on first use: a
// window that never updates never maps them. The module is the file beside the running program,
// in the build tree and in every installed layout alike, so neither the working directory nor
// the environment decides which code runs.
class CrawlerModule {
public:
    // The module beside the running program.
    CrawlerModule();
    // The module in the given file.
    explicit CrawlerModule(std::filesystem::path file);
    ~CrawlerModule();

    CrawlerModule(const CrawlerModule&) = delete;
    CrawlerModule& operator=(const CrawlerModule&) = delete;

    // Loads the module on the first call. Throws CrawlerModuleError when it can't be loaded or
    // lacks the factory; a later call tries again.
    const CrawlerFactory& factory();

    // Throws CrawlerModuleError when the running program's file can't be told.
    static std::filesystem::path besideProgram();

private:
    // Empty for the module beside the running program until its first use.
    std::filesystem::path module_file;
    std::unique_ptr<SharedLibrary> library;
    const CrawlerFactory* loaded_factory = nullptr;
};

}  // namespace crawler
