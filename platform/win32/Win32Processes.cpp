// The running programs: the system's process list, and the program file of each process.
#include "platform/win32/Win32Processes.h"

#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

#include <windows.h>

#include <tlhelp32.h>

namespace sorvex {

namespace {

// Room for the longest path the wide APIs give.
constexpr DWORD kPathBuffer = 32768;

// The Win32 path of the process's program file; empty when the process is gone or not ours to
// ask (the limited right is all it takes, which a user holds over every process of their own).
std::wstring ImageOf(DWORD processId, std::wstring& buffer) {
    const win32::UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return {};
    DWORD length = static_cast<DWORD>(buffer.size());
    if (!QueryFullProcessImageNameW(process.get(), 0, buffer.data(), &length)) return {};
    return buffer.substr(0, length);
}

}  // namespace

std::vector<std::string> Win32Processes::runningImages() {
    std::vector<std::string> images;
    const win32::UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return images;
    std::wstring buffer(kPathBuffer, L'\0');
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        const std::wstring image = ImageOf(entry.th32ProcessID, buffer);
        if (!image.empty()) images.push_back(win32::Narrow(image));
    }
    return images;
}

}  // namespace sorvex
