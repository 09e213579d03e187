#include "ChildProcess.h"

#include <stdexcept>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#include <cstdlib>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace {

#ifdef _WIN32
// TerminateProcess sets the exit status; this one tells a kill from an exit of the child's own.
constexpr UINT killed_status = 0xDEAD;

std::wstring wide(const std::string& utf8) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), result.data(),
                        length);
    return result;
}

// The quoting CommandLineToArgvW and the C runtime undo: backslashes are literal except before a
// quote.
std::wstring quoted(const std::wstring& argument) {
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        result.push_back(c);
    }
    result.append(backslashes * 2, L'\\');
    return result + L"\"";
}

HANDLE handleOf(std::intptr_t process) {
    return reinterpret_cast<HANDLE>(process);
}
#endif

}  // namespace

#ifdef _WIN32

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    std::wstring command_line = quoted(wide(program));
    for (const std::string& argument : arguments) {
        command_line += L" " + quoted(wide(argument));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(wide(program).c_str(), command_line.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &started)) {
        throw std::runtime_error("cannot start " + program);
    }
    CloseHandle(started.hThread);
    process = reinterpret_cast<std::intptr_t>(started.hProcess);
}

ChildProcess::~ChildProcess() {
    if (!ended) {
        kill();
        wait();
    }
    CloseHandle(handleOf(process));
}

void ChildProcess::kill() {
    TerminateProcess(handleOf(process), killed_status);
}

std::optional<ChildProcess::Exit> ChildProcess::poll() {
    if (!ended && WaitForSingleObject(handleOf(process), 0) == WAIT_OBJECT_0) {
        DWORD status = 0;
        GetExitCodeProcess(handleOf(process), &status);
        ended = Exit{status == killed_status, static_cast<int>(status)};
    }
    return ended;
}

void unsetEnvironmentVariable(const char* name) {
    _putenv_s(name, "");
}

void endChildrenWithThisProcess() {
    // The job's one handle is left open on purpose: the system closes it as this process ends,
    // and closing it ends every process in the job.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job == nullptr ||
        !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
        !AssignProcessToJobObject(job, GetCurrentProcess())) {
        throw std::runtime_error("cannot tie the test's child processes to it");
    }
}

#else

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + program);
    }
    process = pid;
}

ChildProcess::~ChildProcess() {
    if (!ended) {
        kill();
        wait();
    }
}

void ChildProcess::kill() {
    if (!ended) {
        ::kill(static_cast<pid_t>(process), SIGKILL);
    }
}

std::optional<ChildProcess::Exit> ChildProcess::poll() {
    int status = 0;
    if (!ended && waitpid(static_cast<pid_t>(process), &status, WNOHANG) == process) {
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ended = Exit{killed, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }
    return ended;
}

void unsetEnvironmentVariable(const char* name) {
    unsetenv(name);
}

void endChildrenWithThisProcess() {}

#endif

ChildProcess::Exit ChildProcess::wait() {
    while (!poll()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return *ended;
}

std::optional<ChildProcess::Exit> ChildProcess::waitFor(std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!poll() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ended;
}
