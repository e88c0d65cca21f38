#include "support/WineHost.h"

#include "support/Fixture.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

#include <windows.h>

namespace sorvex::e2e {

namespace {

// Wine's own exports from kernel32; their results come from the process heap.
template <typename Function>
Function WineExport(const char* name) {
    const auto address = GetProcAddress(GetModuleHandleW(L"kernel32"), name);
    // Looking the name up at run time lets the test program load without these exports and fail
    // with a clear message.
    if (address == nullptr) FixtureFailed(std::string("this is not Wine: no ") + name);
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

// The quotes keep a path with spaces as one argument.
std::wstring Quoted(const std::string& argument) { return L"\"" + win32::Widen(argument) + L"\""; }

}  // namespace

HostPaths& Given() {
    // One instance for the whole process, handed out by reference so it can be filled in; its
    // paths are empty until then.
    static HostPaths paths;
    return paths;
}

std::wstring DosPathOf(std::string_view unixPath) {
    using Convert = WCHAR*(CDECL*)(LPCSTR);
    const std::string path(unixPath);
    WCHAR* dos = WineExport<Convert>("wine_get_dos_file_name")(path.c_str());
    if (dos == nullptr) FixtureFailed("no Windows path for " + path);
    std::wstring result(dos);
    // The text has been copied by now, and the buffer belongs to the process heap, so it is freed
    // there.
    HeapFree(GetProcessHeap(), 0, dos);
    return result;
}

std::string UnixPathOf(std::wstring_view dosPath) {
    using Convert = char*(CDECL*)(LPCWSTR);
    const std::wstring path(dosPath);
    char* unix = WineExport<Convert>("wine_get_unix_file_name")(path.c_str());
    if (unix == nullptr) FixtureFailed("no host path for " + win32::Narrow(path));
    std::string result(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

void StartHostProgram(const std::string& program, std::initializer_list<std::string> arguments) {
    if (program.empty()) FixtureFailed("the host program was not passed on the command line");
    const std::wstring application = DosPathOf(program);
    std::wstring commandLine = Quoted(program);
    for (const std::string& argument : arguments) commandLine += L" " + Quoted(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        FixtureFailed("cannot start " + program);
    }
    // Wine starts a host program with no process of its own and gives no process handle then,
    // and whatever its stack held as the thread handle: closing that could close any handle of
    // ours (it closed the locale's registry key once). Only a real pair is closed.
    if (!process.hProcess) return;
    const win32::UniqueHandle thread(process.hThread);
    const win32::UniqueHandle started(process.hProcess);
}

}  // namespace sorvex::e2e
