#pragma once
// Reading a text of any length from the APIs that write what fits and otherwise report the size
// they need.

#include <windows.h>

#include <string>

namespace win32 {

// For the APIs that return the length written, or the size needed (terminator included) when
// the buffer is too small, and 0 on failure: GetEnvironmentVariableW, GetFullPathNameW,
// GetFinalPathNameByHandleW, and RegGetValueW through a call that counts in characters. A failure
// gives an empty text.
template <typename Call>
std::wstring ReadSizedText(Call call) {
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        const DWORD result = call(text.data(), static_cast<DWORD>(text.size()));
        if (result < text.size()) {
            text.resize(result);
            return text;
        }
        text.resize(result);
    }
}

// For the APIs that truncate and return the length written, which is the buffer's size less
// `shortfall` when the text may not have fitted: GetModuleFileNameW (0) and
// GetPrivateProfileStringW (1, its terminator).
template <typename Call>
std::wstring ReadTruncatedText(DWORD shortfall, Call call) {
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(text.size());
        const DWORD result = call(text.data(), size);
        if (result + shortfall < size) {
            text.resize(result);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// The full path of a loaded module's file; null for the program's own.
inline std::wstring ModuleFileName(HMODULE module = nullptr) {
    return ReadTruncatedText(0, [&](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(module, buffer, size); });
}

}  // namespace win32
