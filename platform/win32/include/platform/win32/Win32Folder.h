#pragma once
// A folder held open on the real system, and the names the system gives what it opened. Below a
// folder opened by its path, every entry is reached through NtCreateFile relative to the open
// folder, with FILE_OPEN_REPARSE_POINT, and deleted through its own handle.

#include "platform/FileSystem.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace sorvex {

// What the system offers, learnt once for a whole tree and shared by every folder opened in it.
struct FolderRules {
    // Wine follows a link in a relative open whatever the options, reports no reparse point on the
    // handle, and deletes an entry at its last close only if the path it was opened by still leads
    // to it, while reporting success either way; so under Wine every entry opened is checked
    // against the folder that holds it and every deletion against the disk.
    bool underWine = false;
    // Set once the file system refuses the listing class with file IDs (some redirectors do);
    // the tree is then listed through the basic class.
    std::atomic<bool> basicListing = false;
    // Set once the file system refuses FileDispositionInfoEx (older systems, FAT, some shares):
    // deletions then go through FileDispositionInfo.
    std::atomic<bool> plainDisposition = false;
};

// Who an open folder is to its file system: the volume's serial number and its file ID; nothing
// for what is no folder.
std::optional<FolderIdentity> FolderIdentityOf(HANDLE folder);

// Whether this process runs under Wine: its ntdll exports wine_get_version.
bool RunsUnderWine();

// Opens the folder an absolute path names, links followed; null when it cannot be opened or is no
// folder. `absolute` is the path it is named by, before any long-path prefix.
std::unique_ptr<OpenFolder> OpenFolderByPath(std::wstring absolute, std::shared_ptr<FolderRules> rules);

// The name of the entry an absolute path opened, from the final path the system reports for it
// (empty when it reported none: the path as given stands).
std::wstring NameOfOpened(const std::wstring& absolute, std::wstring reported);

// The name the file system itself gives an open entry: links followed and short (8.3) names
// spelled out. Empty when the system cannot tell.
std::wstring FinalPathOf(HANDLE entry);

}  // namespace sorvex
