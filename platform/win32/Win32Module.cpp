// What the program reads about itself and other executables: its path, version blocks, its strings.
#include "platform/win32/Win32Module.h"

#include "platform/win32/LongPath.h"
#include "win32/WideBuffer.h"
#include "win32/Utf16.h"

#include <vector>

namespace sorvex {

std::string Win32Module::executablePath() {
    return win32::Narrow(win32::ModuleFileName());
}

std::optional<FileVersion> Win32Module::fileVersion(std::string_view path) {
    const std::wstring file = longpath::ApiPath(path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<std::byte> block(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return std::nullopt;
    void* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", &fixed, &length) || length < sizeof(VS_FIXEDFILEINFO)) return std::nullopt;
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    if (info->dwSignature != VS_FFI_SIGNATURE) return std::nullopt;
    return FileVersion{info->dwFileVersionMS, info->dwFileVersionLS};
}

std::string Win32Module::loadString(unsigned id) {
    // With no buffer size LoadStringW points at the text inside the loaded resource itself.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) return {};
    return win32::Narrow(std::wstring_view(text, static_cast<std::size_t>(length)));
}

}  // namespace sorvex
