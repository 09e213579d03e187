// What the Windows shortcuts start. Halvorin reads resources\icon\icon.png relative to its working
// folder and keeps its collection there, and the install folder is shared by every user of the
// machine and not theirs to write. So the launcher runs Halvorin.exe, from its own folder, in
// %LOCALAPPDATA%\Halvorin of whoever starts it, prepared with the icon on first start: a user who
// never ran the installer gets a working program and a collection of their own.
//
// Usage: Halvorin-launcher [arguments for Halvorin.exe]

#include <shlobj.h>
#include <windows.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "launcher/UserFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT failure_status = 1;

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

struct TaskMemoryFreer {
    void operator()(wchar_t* memory) const { CoTaskMemFree(memory); }
};

std::wstring systemText(DWORD code) {
    wchar_t* raw = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&raw), 0, nullptr);
    const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(raw, &LocalFree);
    if (length == 0) {
        return L"error " + std::to_wstring(code);
    }
    return std::wstring(raw, length);
}

// The C++ runtime's messages are in the ANSI code page.
std::wstring widened(const std::string& text) {
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return wide;
}

// What the launcher was doing when it failed, and why, for the user to read.
class LaunchError : public std::runtime_error {
public:
    LaunchError(const std::wstring& doing, const std::wstring& why)
        : std::runtime_error("launch failed"), message(doing + L": " + why) {}

    const std::wstring& text() const { return message; }

private:
    std::wstring message;
};

// Found through the shell, as Windows defines it for the user, never through the environment.
fs::path localAppData() {
    wchar_t* raw = nullptr;
    const HRESULT result =
        SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &raw);
    // Freed whether or not the call succeeded, as the shell asks.
    const std::unique_ptr<wchar_t, TaskMemoryFreer> owned(raw);
    if (FAILED(result)) {
        throw LaunchError(L"Finding the user's local application data folder",
                          systemText(static_cast<DWORD>(HRESULT_CODE(result))));
    }
    return fs::path(owned.get());
}

fs::path installFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            throw LaunchError(L"Finding the launcher's folder", systemText(GetLastError()));
        }
        if (length < path.size()) {
            path.resize(length);
            return fs::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

// Whatever followed the launcher's own name on its command line, unchanged.
std::wstring passedArguments() {
    const wchar_t* rest = GetCommandLineW();
    if (*rest == L'"') {
        ++rest;
        while (*rest != L'\0' && *rest != L'"') {
            ++rest;
        }
        if (*rest == L'"') {
            ++rest;
        }
    } else {
        while (*rest != L'\0' && *rest != L' ' && *rest != L'\t') {
            ++rest;
        }
    }
    return rest;
}

// The program ends with the launcher (closing its last handle to the job ends what is in it), so
// that ending the launcher ends what it started. Where the launcher's own job forbids it, the
// program runs outside one.
OwnedHandle jobEndingWithTheLauncher() {
    OwnedHandle job(CreateJobObjectW(nullptr, nullptr));
    if (!job) {
        return job;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof limits)) {
        job.reset();
    }
    return job;
}

// Runs `program` in `folder` and returns its exit status once it ends.
DWORD runIn(const fs::path& program, const fs::path& folder) {
    std::wstring command_line = L"\"" + program.wstring() + L"\"" + passedArguments();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED, nullptr, folder.c_str(), &startup, &started)) {
        throw LaunchError(L"Starting " + program.wstring(), systemText(GetLastError()));
    }
    const OwnedHandle process(started.hProcess);
    const OwnedHandle thread(started.hThread);
    const OwnedHandle job = jobEndingWithTheLauncher();
    if (job) {
        AssignProcessToJobObject(job.get(), process.get());
    }
    ResumeThread(thread.get());
    WaitForSingleObject(process.get(), INFINITE);
    DWORD status = failure_status;
    GetExitCodeProcess(process.get(), &status);
    return status;
}

void showFailure(const std::wstring& text) {
    MessageBoxW(nullptr, (L"Halvorin cannot start.\n\n" + text).c_str(), L"Halvorin",
                MB_OK | MB_ICONERROR);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        const fs::path installed = installFolder();
        const fs::path folder = localAppData() / L"Halvorin";
        try {
            prepareUserFolder(folder, installed / L"resources" / L"icon" / L"icon.png");
        } catch (const fs::filesystem_error& error) {
            throw LaunchError(L"Preparing " + folder.wstring(), widened(error.code().message()));
        }
        return static_cast<int>(runIn(installed / L"Halvorin.exe", folder));
    } catch (const LaunchError& error) {
        showFailure(error.text());
    } catch (const std::exception&) {
        showFailure(L"An unexpected error.");
    }
    return failure_status;
}
