#include "installation.h"

#include "driver/poll.h"
#include "driver/text.h"
#include "win32/UniqueHandle.h"

namespace e2e {

void MakeFolder(const std::string& path) {
    // Every level from the drive down.
    for (std::size_t end = path.find('\\', 3);; end = path.find('\\', end + 1)) {
        const std::string level = path.substr(0, end);
        if (!CreateDirectoryW(widen(level).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            throw Error("cannot make the folder " + level);
        if (end == std::string::npos) return;
    }
}

void PutFile(const std::string& path, std::string_view content) {
    const win32::UniqueFile file(CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw Error("cannot write the file " + path);
    DWORD written = 0;
    if (!content.empty() && (!::WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written,
                                          nullptr) ||
                             written != content.size()))
        throw Error("cannot fill the file " + path);
}

void LayFile(const std::string& path, std::string_view content) {
    MakeFolder(path.substr(0, path.rfind('\\')));
    PutFile(path, content);
}

bool Exists(const std::string& path) { return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAW entry;
    if (win32::UniqueFindHandle find(FindFirstFileW(widen(path + "\\*").c_str(), &entry)); find) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::string child = path + "\\" + narrow(name);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else if (!DeleteFileW(widen(child).c_str())) {
                throw Error("cannot delete " + child);
            }
        } while (FindNextFileW(find.get(), &entry));
    }
    if (!RemoveDirectoryW(widen(path).c_str())) throw Error("cannot remove " + path);
}

void SetRegistryText(HKEY root, const std::string& key, const std::string& name, const std::string& value) {
    const REGSAM view = root == HKEY_LOCAL_MACHINE ? KEY_WOW64_32KEY : 0;
    win32::UniqueHkey opened;
    if (RegCreateKeyExW(root, widen(key).c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, opened.put(),
                        nullptr) != ERROR_SUCCESS)
        throw Error("cannot create the key " + key);
    const std::wstring text = widen(value);
    if (RegSetValueExW(opened.get(), widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
        throw Error("cannot write the value " + key + "\\" + name);
}

std::string RegistryText(HKEY root, const std::string& key, const std::string& name) {
    std::wstring text(32768, L'\0');
    DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(root, widen(key).c_str(), widen(name).c_str(), RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr,
                     text.data(), &bytes) != ERROR_SUCCESS)
        return {};
    text.resize(bytes / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return narrow(text);
}

std::string EnvironmentText(const std::string& name) {
    std::wstring value(32768, L'\0');
    value.resize(GetEnvironmentVariableW(widen(name).c_str(), value.data(), static_cast<DWORD>(value.size())));
    return narrow(value);
}

}  // namespace e2e
