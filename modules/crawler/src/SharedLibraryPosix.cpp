#include <dlfcn.h>

#include <system_error>

#include "SharedLibrary.h"
#include "crawler/CrawlerModule.h"

namespace fs = std::filesystem;

namespace crawler {

namespace {

std::string lastError() {
    const char* error = ::dlerror();
    return error != nullptr ? error : "unknown error";
}

}  // namespace

// Its own symbols stay its own (RTLD_LOCAL), and every one is bound now, so that a module from
// another build fails here rather than in the middle of an update.
SharedLibrary::SharedLibrary(const fs::path& file)
    : handle(::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
    if (handle == nullptr) {
        throw CrawlerModuleError("cannot load " + file.string() + ": " + lastError());
    }
}

SharedLibrary::~SharedLibrary() {
    ::dlclose(handle);
}

SharedLibrary::Function SharedLibrary::function(const char* name) const {
    return reinterpret_cast<Function>(::dlsym(handle, name));
}

fs::path SharedLibrary::programFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        throw CrawlerModuleError("cannot find the running program: " + error.message());
    }
    return program.parent_path();
}

}  // namespace crawler
