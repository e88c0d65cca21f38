#include "products/QqLive.h"

#include "base/PathText.h"

namespace sorvex {

namespace {

constexpr std::string_view kCacheSection = "Cache";
constexpr std::string_view kCacheKey = "Directory";

}  // namespace

std::optional<std::string> LiveExecutableFromRegistry(Registry& registry) {
    const auto key = registry.openRegistryKey(RegistryRoot::LocalMachine, kLiveKey);
    if (!key) return std::nullopt;
    std::string exePath = key->readText(kLiveInstallValue);
    if (!Trim(exePath).empty()) exePath = AddPathSlash(exePath).append(kLiveExecutable);
    return exePath;
}

std::string_view LiveInstallFolder(std::string_view exePath) {
    const std::size_t slash = exePath.find_last_of('\\');
    return slash == std::string_view::npos ? std::string_view() : exePath.substr(0, slash);
}

std::string LiveSettingsFile(Settings& settings) {
    return AddPathSlash(settings.environment("APPDATA")).append(kLiveSettingsBelowAppData);
}

std::string LiveCacheFolder(Settings& settings, std::string_view settingsFile) {
    return settings.iniText(settingsFile, kCacheSection, kCacheKey, "");
}

LocatedQqLive LocateQqLive(Services& sys) {
    LocatedQqLive located;
    located.executable = LiveExecutableFromRegistry(sys).value_or("");
    const std::string settings = LiveSettingsFile(sys);
    if (IsExistingFile(sys, settings)) {
        located.settingsFile = settings;
        located.cacheFolder = LiveCacheFolder(sys, settings);
    }
    located.places.push_back({"executable", located.executable,
                              FoundBy::Registry({RegistryRoot::LocalMachine, kLiveKey, kLiveInstallValue})});
    located.places.push_back({"settingsFile", located.settingsFile, FoundBy::Environment("APPDATA", kLiveSettingsBelowAppData)});
    located.places.push_back({"cache", located.cacheFolder,
                              FoundBy::SettingsFile("user.ini", kCacheSection, kCacheKey)});
    return located;
}

}  // namespace sorvex
