/*
 * Carries UTF-8 text between the program and its standard handles. Output and input both ask first
 * whether the handle is a console: a console is served in UTF-16, so its code page does not
 * matter, while a pipe or a file is served in bytes. The handle is looked up again on each call
 * and nothing is buffered in between. A write that fails is dropped without a report.
 */
#include "platform/win32/Win32Console.h"

#include "win32/Utf16.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace sorvex {

namespace {

// Matters only for redirected output; a console gets UTF-16 either way.
enum class PipeText { ConsoleCodePage, Utf8 };

// GetConsoleMode fails on a pipe or a file, which is what tells them from a console.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// UTF-16 in a code page; characters it lacks become the code page's default character.
std::string InCodePage(std::wstring_view text, UINT codePage) {
    // WideCharToMultiByte fails on a length of 0, so empty text must not reach it.
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), length, bytes.data(), needed, nullptr, nullptr);
    return bytes;
}

void WriteAll(HANDLE handle, std::string_view bytes) {
    // WriteFile may take less than it is offered, so the loop goes on from what was written: 2.5
    // MiB takes at least three rounds. Stopping at 0 written keeps it from spinning forever.
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return;
        bytes.remove_prefix(written);
    }
}

void Write(DWORD which, std::string_view text, PipeText pipeText) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    if (IsConsole(handle)) {
        const std::wstring wide = win32::Widen(text);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // GetConsoleOutputCP gives 0 without a console.
    const UINT codePage = pipeText == PipeText::Utf8 ? CP_UTF8 : GetConsoleOutputCP();
    if (codePage == 0 || codePage == CP_UTF8) {
        WriteAll(handle, text);
    } else {
        WriteAll(handle, InCodePage(win32::Widen(text), codePage));
    }
}

std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

void Win32Console::writeOut(std::string_view text) { Write(STD_OUTPUT_HANDLE, text, PipeText::ConsoleCodePage); }

void Win32Console::writeData(std::string_view text) { Write(STD_OUTPUT_HANDLE, text, PipeText::Utf8); }

void Win32Console::writeError(std::string_view text) { Write(STD_ERROR_HANDLE, text, PipeText::ConsoleCodePage); }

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
    // A pipe or a file: bytes up to the line end, as a script writes them.
    std::string line;
    // One byte per read, so nothing past the line end is taken from the next call.
    for (;;) {
        char byte = 0;
        DWORD read = 0;
        if (!ReadFile(input, &byte, 1, &read, nullptr) || read == 0) {
            // A last line without a line end still counts: "a\nb" gives "a", "b", then nullopt.
            if (line.empty()) return std::nullopt;
            break;
        }
        if (byte == '\n') break;
        line += byte;
    }
    return WithoutLineEnd(std::move(line));
}

}  // namespace sorvex
