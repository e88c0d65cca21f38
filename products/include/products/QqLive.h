#pragma once
// QQLive: its executable from the registry, its cache folder from its settings file below the
// application-data folder; its one category is that cache, emptied but kept.

#include "products/Product.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex {

inline constexpr ProductProgram kQqLiveProgram{"QQlive", "QQLive.exe"};

// Where QQLive records itself: HKLM's key (the leading backslash anchors it at the root key) and its
// text value naming the installation folder; its settings file below the application-data folder.
inline constexpr std::string_view kLiveKey = "\\SOFTWARE\\TENCENT\\QQlive";
inline constexpr std::string_view kLiveInstallValue = "install";
inline constexpr std::string_view kLiveExecutable = "QQlive.exe";
inline constexpr std::string_view kLiveSettingsBelowAppData = "Tencent\\QQLive\\user.ini";

// The one category, named as the window's description names it.
inline constexpr CategoryText kLiveCache{"缓存文件", true, ""};

// QQLive's executable as the registry names it: its install folder joined to "QQlive.exe", the
// text as read when blank; nothing when the key is missing.
std::optional<std::string> LiveExecutableFromRegistry(Registry& registry);

// The folder holding the executable: where QQLive runs from.
std::string_view LiveInstallFolder(std::string_view exePath);

// user.ini below the application-data folder (relative when APPDATA is unset).
std::string LiveSettingsFile(Settings& settings);

// The cache folder user.ini names, exactly as it names it.
std::string LiveCacheFolder(Settings& settings, std::string_view settingsFile);

// QQLive as it stands now: its executable, settings file (empty when missing) and cache folder
// (empty without settings), each with how it was found.
struct LocatedQqLive {
    std::string executable;
    std::string settingsFile;
    std::string cacheFolder;
    std::vector<Place> places;
};
LocatedQqLive LocateQqLive(Services& sys);

// Hands QQLive's one category, its cache folder emptied but kept, to the run.
inline void SweepQqLiveCache(SweepRun& run, std::string_view cacheFolder) { run.clearFolder(cacheFolder, false, {}, 0); }

}  // namespace sorvex
