#include "platform/win32/LongPath.h"

#include "base/PathText.h"

#include "win32/WideBuffer.h"
#include "win32/Utf16.h"

namespace sorvex::longpath {

namespace {

// CreateDirectoryW leaves room for an 8.3 name below the folder, so it stops 12 short of MAX_PATH.
constexpr std::size_t kLongPath = MAX_PATH - 12;

}  // namespace

bool IsVerbatimOrDevice(std::wstring_view path) {
    return path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\");
}

std::wstring FullPathOf(std::wstring_view path) {
    if (path.empty()) return {};
    const std::wstring text(path);
    return win32::ReadSizedText([&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(text.c_str(), size, buffer, nullptr); });
}

std::wstring WithLongPathPrefix(std::wstring fullPath) {
    if (fullPath.size() < kLongPath || IsVerbatimOrDevice(fullPath)) return fullPath;
    return win32::Widen(sorvex::WithLongPathPrefix(win32::Narrow(fullPath)));
}

std::wstring AbsolutePathOf(std::wstring_view path) {
    // GetFullPathNameW would strip a verbatim path's trailing dots and blanks and resolve its "..",
    // which \\?\ keeps: a listed name "x." or ".. " must name that entry, not "x" or the parent.
    if (IsVerbatimOrDevice(path)) return std::wstring(path);
    return FullPathOf(path);
}

std::wstring ApiPath(std::string_view path) { return WithLongPathPrefix(AbsolutePathOf(win32::Widen(path))); }

}  // namespace sorvex::longpath
