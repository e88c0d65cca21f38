#include "platform/win32/Win32Registry.h"

#include "win32/WideBuffer.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

#include <algorithm>
#include <cwchar>

namespace sorvex {

namespace {

using win32::Narrow;
using win32::UniqueHkey;
using win32::Widen;

class Win32RegistryKey final : public RegistryKey {
public:
    explicit Win32RegistryKey(UniqueHkey key) : key_(std::move(key)) {}

    // The stored text up to its first terminator, unexpanded, however long it is.
    std::string readText(std::string_view valueName) const override {
        const std::wstring name = Widen(valueName);
        constexpr DWORD kTextOnly = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
        std::wstring text = win32::ReadSizedText([&](wchar_t* buffer, DWORD size) -> DWORD {
            DWORD bytes = size * sizeof(wchar_t);
            const LSTATUS status = RegGetValueW(key_.get(), nullptr, name.c_str(), kTextOnly, nullptr, buffer, &bytes);
            // The size it needs, terminator included, when the buffer is short; what it wrote
            // otherwise; nothing for a missing value or one that is not text.
            if (status == ERROR_MORE_DATA) return std::max<DWORD>((bytes + 1) / sizeof(wchar_t), size + 1);
            if (status != ERROR_SUCCESS || bytes < sizeof(wchar_t)) return 0;
            return bytes / sizeof(wchar_t) - 1;
        });
        text.resize(wcsnlen(text.c_str(), text.size()));
        return Narrow(text);
    }

private:
    UniqueHkey key_;
};

std::unique_ptr<RegistryKey> OpenKey(HKEY root, const std::wstring& path, REGSAM view) {
    UniqueHkey key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.put()) != ERROR_SUCCESS) return nullptr;
    return std::make_unique<Win32RegistryKey>(std::move(key));
}

}  // namespace

std::unique_ptr<RegistryKey> Win32Registry::openRegistryKey(RegistryRoot root, std::string_view path) {
    // A leading backslash anchors the path at the root, where every path starts anyway.
    if (path.starts_with('\\')) path.remove_prefix(1);
    const std::wstring key = Widen(path);
    if (root == RegistryRoot::CurrentUser) return OpenKey(HKEY_CURRENT_USER, key, 0);
    // The QQ programs are 32-bit: on 64-bit Windows their machine-wide keys live in the 32-bit view.
    if (auto found = OpenKey(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY)) return found;
    return OpenKey(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY);
}

}  // namespace sorvex
