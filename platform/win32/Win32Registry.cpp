#include "platform/win32/Win32Registry.h"

#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

#include <cwchar>

namespace sorvex {

namespace {

using ui::win32::Narrow;
using ui::win32::UniqueHkey;
using ui::win32::Widen;

class Win32RegistryKey final : public RegistryKey {
public:
    explicit Win32RegistryKey(UniqueHkey key) : key_(std::move(key)) {}

    // The stored text up to its first terminator, unexpanded, however long it is.
    std::string readText(std::string_view valueName) const override {
        const std::wstring name = Widen(valueName);
        DWORD type = 0;
        DWORD bytes = 0;
        if (RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return {};
        for (;;) {
            std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
            DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
            const LSTATUS status =
                RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
            if (status == ERROR_MORE_DATA) {  // the value grew between the two reads
                bytes = size;
                continue;
            }
            if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
            text.resize(wcsnlen(text.c_str(), size / sizeof(wchar_t)));
            return Narrow(text);
        }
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
