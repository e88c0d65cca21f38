#include "driver/process.h"

#include "driver/text.h"
#include "driver/window.h"

namespace e2e {

namespace {

// The exit code given to a program that did not close when asked.
constexpr UINT kTerminatedExitCode = 0xE2E;

// Backslashes count as literal unless they precede a quote; then each is doubled, and the
// quote escaped, so that the parser returns the part unchanged.
void appendQuoted(std::wstring& line, const std::wstring& part) {
    if (!part.empty() && part.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += part;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : part) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') backslashes = backslashes * 2 + 1;
        line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

}  // namespace

std::wstring commandLine(const std::vector<std::wstring>& parts) {
    std::wstring line;
    for (const auto& part : parts) {
        if (!line.empty()) line += L' ';
        appendQuoted(line, part);
    }
    return line;
}

Process Process::start(const std::string& exePath, const std::vector<std::string>& args) {
    const std::wstring exe = widen(exePath);
    std::vector<std::wstring> parts{exe};
    for (const auto& arg : args) parts.push_back(widen(arg));
    std::wstring line = commandLine(parts);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    DWORD error = 0;
    // Right after its server has started, Wine now and then refuses a start with an internal
    // error (1359) that the same call a moment later does not give; any other error is final.
    poll([&] {
        if (CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            return true;
        error = GetLastError();
        return error != ERROR_INTERNAL_ERROR;
    }, std::chrono::seconds(10));
    if (!info.hProcess) throw Error("cannot start " + exePath + " (error " + std::to_string(error) + ")");
    CloseHandle(info.hThread);
    return Process(UniqueHandle(info.hProcess), info.dwProcessId);
}

Process::~Process() {
    try {
        end();
    } catch (...) {
        // A destructor must not throw; the program has then been terminated or was never running.
    }
}

bool Process::isRunning() const { return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

bool Process::waitForExit(std::chrono::milliseconds timeout) const {
    return process_ && WaitForSingleObject(process_.get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

DWORD Process::exitCode() const {
    DWORD code = 0;
    if (isRunning() || !GetExitCodeProcess(process_.get(), &code)) throw Error("the program has not ended");
    return code;
}

void Process::end(std::chrono::milliseconds grace) {
    if (!isRunning()) return;
    for (const Window& window : topLevelWindows(id_)) {
        if (window.isVisible()) window.close();
    }
    if (waitForExit(grace)) return;
    TerminateProcess(process_.get(), kTerminatedExitCode);
    waitForExit();
}

}  // namespace e2e
