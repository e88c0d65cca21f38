// The contract suite against the Win32 provider, on a real Wine prefix.
#include "PlatformSide.h"

#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Settings.h"
#include "support/Fixture.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

#include <windows.h>

#include <vector>

namespace sorvex::contract {

namespace {

using win32::Widen;

class Win32Side final : public Side {
public:
    ~Win32Side() override {
        const std::wstring key = Widen(registryKey_);
        RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
        for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
            win32::UniqueHkey software;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | view, software.put()) == ERROR_SUCCESS)
                RegDeleteTreeW(software.get(), key.substr(std::wstring(L"SOFTWARE\\").size()).c_str());
        }
        for (const std::wstring& name : environment_) SetEnvironmentVariableW(name.c_str(), nullptr);
    }

    FileSystem& files() override { return files_; }
    Registry& registry() override { return registry_; }
    Settings& settings() override { return settings_; }

    const std::string& scratch() const override { return scratch_.path(); }
    void makeFolder(const std::string& path) override { scratch_.folder(relative(path)); }
    void makeFile(const std::string& path, std::string_view bytes) override { scratch_.file(relative(path), bytes); }
    void makeSizedFile(const std::string& path, std::uint64_t size) override { scratch_.sizedFile(relative(path), size); }
    void setAttributes(const std::string& path, std::uint32_t bits) override {
        if (!SetFileAttributesW(e2e::Verbatim(path).c_str(), bits) ||
            (GetFileAttributesW(e2e::Verbatim(path).c_str()) & bits) != bits) {
            e2e::FixtureFailed("the prefix keeps no attribute bits for " + path);
        }
    }
    void makeFolderLink(const std::string& link, const std::string& target) override {
        scratch_.hostFolderLinkTo(relative(link), target);
    }
    void makeFileLink(const std::string& link, const std::string& target) override {
        scratch_.hostFileLinkTo(relative(link), target);
    }

    const std::string& registryKey() const override { return registryKey_; }
    void setRegistryText(RegistryRoot root, View view, const std::string& keyPath, const std::string& name,
                         const std::string& text) override {
        const HKEY top = root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        const REGSAM sam = root == RegistryRoot::CurrentUser ? 0 : view == View::Bit32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
        win32::UniqueHkey key;
        LSTATUS status =
            RegCreateKeyExW(top, Widen(keyPath).c_str(), 0, nullptr, 0, KEY_SET_VALUE | sam, nullptr, key.put(), nullptr);
        if (status == ERROR_SUCCESS) {
            const std::wstring data = Widen(text);
            status = RegSetValueExW(key.get(), Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                    static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        }
        SetLastError(static_cast<DWORD>(status));
        if (status != ERROR_SUCCESS) e2e::FixtureFailed("cannot write the value " + name + " of " + keyPath);
    }
    void setEnvironment(const std::string& name, const std::string& value) override {
        environment_.push_back(Widen(name));
        if (!SetEnvironmentVariableW(environment_.back().c_str(), Widen(value).c_str()))
            e2e::FixtureFailed("cannot set " + name);
    }

private:
    // The makers take absolute paths; the scratch folder lays them by their part below it.
    std::string relative(const std::string& path) const {
        if (!path.starts_with(scratch_.path())) e2e::FixtureFailed(path + " lies outside the scratch folder");
        std::string below = path.substr(scratch_.path().size());
        while (below.ends_with('\\')) below.pop_back();
        return below;
    }

    e2e::ScratchFolder scratch_;
    std::string registryKey_ = "SOFTWARE\\SorvexContract-" + std::to_string(GetCurrentProcessId());
    std::vector<std::wstring> environment_;
    Win32FileSystem files_;
    Win32Registry registry_;
    Win32Settings settings_;
};

}  // namespace

std::unique_ptr<Side> MakeSide() { return std::make_unique<Win32Side>(); }

}  // namespace sorvex::contract
