#include "app/win32/LongPath.h"

#include "app/win32/WideBuffer.h"
#include "ui/win32/Utf16.h"

namespace sorvex::win32 {

namespace {

// CreateDirectoryW leaves room for an 8.3 name below the folder, so it stops 12 short of MAX_PATH.
constexpr std::size_t kLongPath = MAX_PATH - 12;

bool IsVerbatimOrDevice(std::wstring_view path) {
    return path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\");
}

}  // namespace

std::wstring FullPathOf(std::wstring_view path) {
    if (path.empty()) return {};
    const std::wstring text(path);
    return ReadSizedText([&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(text.c_str(), size, buffer, nullptr); });
}

std::wstring WithLongPathPrefix(std::wstring fullPath) {
    if (fullPath.size() < kLongPath || IsVerbatimOrDevice(fullPath)) return fullPath;
    if (fullPath.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + fullPath.substr(2);
    return L"\\\\?\\" + fullPath;
}

std::wstring ApiPath(std::string_view path) {
    const std::wstring wide = ui::win32::Widen(path);
    // GetFullPathNameW would strip a verbatim path's trailing dots and blanks, which \\?\ keeps.
    if (IsVerbatimOrDevice(wide)) return wide;
    return WithLongPathPrefix(FullPathOf(wide));
}

}  // namespace sorvex::win32
