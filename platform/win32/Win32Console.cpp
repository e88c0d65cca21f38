#include "platform/win32/Win32Console.h"

#include "win32/Utf16.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>

namespace sorvex {

namespace {

// Matters only for redirected output; a console gets UTF-16 either way.
enum class PipeText { ConsoleCodePage, Utf8 };

// GetConsoleMode fails on a pipe or a file, which is what tells them from a console.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// The code page text for people crosses a pipe or a file in: the console's, or UTF-8 when the
// process has none (the call then gives 0).
UINT PipeCodePage(UINT consoleCodePage) { return consoleCodePage == 0 ? CP_UTF8 : consoleCodePage; }

bool WriteAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool WriteToScreen(HANDLE handle, std::wstring_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 14));
        if (!WriteConsoleW(handle, text.data(), chunk, &written, nullptr) || written == 0) return false;
        text.remove_prefix(written);
    }
    return true;
}

// A standard handle that is missing (closed, or never given) takes nothing: the text is lost.
bool Write(DWORD which, std::string_view text, PipeText pipeText) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    if (IsConsole(handle)) return WriteToScreen(handle, win32::Widen(text));
    const UINT codePage = pipeText == PipeText::Utf8 ? CP_UTF8 : PipeCodePage(GetConsoleOutputCP());
    if (codePage == CP_UTF8) return WriteAll(handle, text);
    return WriteAll(handle, win32::NarrowTo(win32::Widen(text), codePage));
}

// What Ctrl-C and closing the console do while a program has asked for them. The system calls its
// handler with no context of ours, so the one slot lives here, for the process, as the handler
// does.
struct InterruptSlot {
    std::mutex held;
    std::function<void()> stop;
};

InterruptSlot& Interrupts() {
    static InterruptSlot slot;
    return slot;
}

BOOL WINAPI OnConsoleControl(DWORD event) {
    InterruptSlot& slot = Interrupts();
    {
        const std::lock_guard locked(slot.held);
        if (!slot.stop) return FALSE;  // the system's own handler ends the process
        slot.stop();
    }
    switch (event) {
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The process ends as soon as this returns: it waits here instead until the program has
        // told what it did and ends itself (or the system stops waiting).
        Sleep(INFINITE);
        return TRUE;
    default:
        return TRUE;
    }
}

std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

Win32Console::~Win32Console() { onInterrupt({}); }

bool Win32Console::writeOut(std::string_view text) { return Write(STD_OUTPUT_HANDLE, text, PipeText::ConsoleCodePage); }

bool Win32Console::writeData(std::string_view text) { return Write(STD_OUTPUT_HANDLE, text, PipeText::Utf8); }

void Win32Console::writeError(std::string_view text) { Write(STD_ERROR_HANDLE, text, PipeText::ConsoleCodePage); }

bool Win32Console::errorIsScreen() { return IsConsole(GetStdHandle(STD_ERROR_HANDLE)); }

void Win32Console::onInterrupt(std::function<void()> stop) {
    InterruptSlot& slot = Interrupts();
    const bool handling = static_cast<bool>(stop);
    {
        const std::lock_guard locked(slot.held);
        slot.stop = std::move(stop);
    }
    SetConsoleCtrlHandler(OnConsoleControl, handling ? TRUE : FALSE);
}

std::optional<std::string> Win32Console::readLine() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return std::nullopt;
    if (IsConsole(input)) {
        wchar_t buffer[256];
        DWORD read = 0;
        if (!ReadConsoleW(input, buffer, static_cast<DWORD>(std::size(buffer)), &read, nullptr) || read == 0)
            return std::nullopt;
        return WithoutLineEnd(win32::Narrow(std::wstring_view(buffer, read)));
    }
    // A pipe or a file: bytes up to the line end, as a script writes them, in the code page plain
    // output goes out in.
    std::string line;
    for (;;) {
        char byte = 0;
        DWORD read = 0;
        if (!ReadFile(input, &byte, 1, &read, nullptr) || read == 0) {
            if (line.empty()) return std::nullopt;
            break;
        }
        if (byte == '\n') break;
        line += byte;
    }
    const UINT codePage = PipeCodePage(GetConsoleCP());
    if (codePage != CP_UTF8) line = win32::Narrow(win32::WidenFrom(line, codePage));
    return WithoutLineEnd(std::move(line));
}

}  // namespace sorvex
