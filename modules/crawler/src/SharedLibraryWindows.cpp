#include <windows.h>

#include <string>

#include "SharedLibrary.h"
#include "crawler/CrawlerModule.h"

namespace fs = std::filesystem;

namespace crawler {

namespace {

HMODULE moduleOf(void* handle) {
    return static_cast<HMODULE>(handle);
}

std::string lastError() {
    return "error " + std::to_string(::GetLastError());
}

// Pinned: FreeLibrary then leaves it, and the DLLs it loaded, in place until the process ends.
HMODULE loadPinned(const fs::path& file) {
    // The DLLs it imports are looked for in its own folder first, as they are shipped beside it.
    HMODULE module = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
        throw CrawlerModuleError("cannot load " + file.u8string() + ": " + lastError());
    }
    HMODULE pinned = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, file.c_str(), &pinned);
    return module;
}

}  // namespace

SharedLibrary::SharedLibrary(const fs::path& file) : handle(loadPinned(file)) {}

SharedLibrary::~SharedLibrary() {
    ::FreeLibrary(moduleOf(handle));
}

SharedLibrary::Function SharedLibrary::function(const char* name) const {
    return reinterpret_cast<Function>(::GetProcAddress(moduleOf(handle), name));
}

fs::path SharedLibrary::programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            throw CrawlerModuleError("cannot find the running program: " + lastError());
        }
        // A full buffer may hold a cut path.
        if (length < path.size()) {
            path.resize(length);
            return fs::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace crawler
