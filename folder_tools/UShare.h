#pragma once
// The file-system routines every cleaner uses: path helpers, recursive count and size, the sweeper
// with its keep lists, the folder picker and the version text. They report by their result only:
// no message, no exception, no log.

#include "app/services.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Form;
}

namespace sorvex {

// Bare names that ClearFolder spares at every depth: KeepFiles for file entries, KeepFolders for
// folder entries, compared byte for byte. A product sweep fills them just before the ClearFolder
// call that needs them and empties them again before it returns.
inline std::vector<std::string> KeepFiles;
inline std::vector<std::string> KeepFolders;

// Holds names in the keep lists for one sweep and empties both lists again however it ends: a
// name left in them would be spared by every later sweep, another window's too.
class KeptNames {
public:
    explicit KeptNames(std::span<const std::string_view> files, std::span<const std::string_view> folders = {}) {
        KeepFiles.assign(files.begin(), files.end());
        KeepFolders.assign(folders.begin(), folders.end());
    }
    KeptNames(const KeptNames&) = delete;
    KeptNames& operator=(const KeptNames&) = delete;
    ~KeptNames() {
        KeepFiles.clear();
        KeepFolders.clear();
    }
};

// Removes bytes 0 to 32 at both ends; bytes above 127 are never trimmed.
std::string Trim(std::string_view text);

// The trimmed text with one backslash appended, unless it is empty or already ends in one.
std::string AddPathSlash(std::string_view path);

// True when the trimmed text is a non-empty run of the digits 0 to 9.
bool IsNumeric(std::string_view text);

// A drive path ("C:\...") or a share path ("\\server\share..."). Anything else would be resolved
// against the working folder, so the tools below leave it alone.
bool IsAbsolutePath(std::string_view path);

// A drive or share root, or exactly one of the system's known folders (case-insensitively).
bool IsProtectedFolder(Services& sys, std::string_view folder);

// Files below the folder at any depth; folder links are not entered. 0 for a missing folder.
std::int32_t CountFiles(Services& sys, std::string_view folder);

// Bytes of the files below the folder at any depth, in 64-bit arithmetic.
std::int64_t GetFolderSize(Services& sys, std::string_view folder);

// Deletes every file and removes every subfolder below the folder, sparing the keep lists, and
// removes the folder itself when `remove` is still set at the end. The first failure stops the
// whole sweep where it stands and gives false. A protected folder is refused (false, nothing
// touched); a missing one gives true.
bool ClearFolder(Services& sys, std::string_view folder, bool remove);

// Shows the folder-browse dialog. `folder` is emptied first when it names no existing folder,
// otherwise it is pre-selected; it receives the chosen folder. True when one was chosen.
bool BrowseForFolder(Services& sys, std::string_view prompt, std::string& folder, const ui::Form& owner);

// "major.minor.release.build" (full) or "major.minor.release"; empty without a version block.
std::string GetFileVersionText(Services& sys, std::string_view fileName, bool full);

}  // namespace sorvex
