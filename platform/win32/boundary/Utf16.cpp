#include "win32/Utf16.h"

#include <windows.h>

namespace win32 {

std::wstring WidenFrom(std::string_view bytes, unsigned codePage) {
    if (bytes.empty()) return {};
    const int length = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, text.data(), needed);
    return text;
}

std::string NarrowTo(std::wstring_view utf16, unsigned codePage) {
    if (utf16.empty()) return {};
    const int length = static_cast<int>(utf16.size());
    const int needed = WideCharToMultiByte(codePage, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(codePage, 0, utf16.data(), length, text.data(), needed, nullptr, nullptr);
    return text;
}

std::wstring Widen(std::string_view utf8) { return WidenFrom(utf8, CP_UTF8); }

std::string Narrow(std::wstring_view utf16) { return NarrowTo(utf16, CP_UTF8); }

}  // namespace win32
