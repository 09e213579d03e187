/*
 * Opens the crawler's shared library on the first factory() call and hands out the factory that
 * its entry function returns. Later calls return the same pointer without touching the library. No
 * factory is cached until each check has passed, so a call that threw can be repeated.
 */
#include "crawler/CrawlerModule.h"

#include <utility>

#include "SharedLibrary.h"

namespace fs = std::filesystem;

namespace crawler {

CrawlerModule::CrawlerModule() = default;

CrawlerModule::CrawlerModule(fs::path file) : module_file(std::move(file)) {}

CrawlerModule::~CrawlerModule() = default;

const CrawlerFactory& CrawlerModule::factory() {
    if (loaded_factory != nullptr) {
        return *loaded_factory;
    }
    // Found on first use, so that a program that can't be found fails its update, not its start.
    if (module_file.empty()) {
        module_file = besideProgram();
    }
    auto opened = std::make_unique<SharedLibrary>(module_file);
    const SharedLibrary::Function entry = opened->function(crawler_factory_entry);
    if (entry == nullptr) {
        throw CrawlerModuleError(module_file.u8string() + " has no " + crawler_factory_entry);
    }
    const CrawlerFactory* made =
        reinterpret_cast<CrawlerFactoryEntry>(entry)(HALVORIN_CRAWLER_INTERFACE);
    if (made == nullptr) {
        throw CrawlerModuleError(module_file.u8string() + " is from another build than " +
                                 HALVORIN_CRAWLER_INTERFACE);
    }
    // The factory's code lives in the library, so the library must stay open as long as the
    // factory is used.
    library = std::move(opened);
    loaded_factory = made;
    return *loaded_factory;
}

fs::path CrawlerModule::besideProgram() {
    return SharedLibrary::programFolder() / fs::u8path(HALVORIN_CRAWLER_MODULE_NAME);
}

}  // namespace crawler
