#include "platform/win32/Win32FileSystem.h"

#include "base/PathText.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/Win32Folder.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

#include <shlobj.h>

#include <memory>

namespace sorvex {

namespace {

using win32::Narrow;
using win32::Widen;
using longpath::ApiPath;

DWORD AttributesOf(std::string_view path) {
    if (path.empty()) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(ApiPath(path).c_str());
}

}  // namespace

bool Win32FileSystem::folderExists(std::string_view path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32FileSystem::fileExists(std::string_view path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::unique_ptr<OpenFolder> Win32FileSystem::openFolder(std::string_view folder) {
    auto rules = std::make_shared<FolderRules>();
    rules->underWine = underWine_;
    rules->plainDisposition = underWine_;  // Wine refuses FileDispositionInfoEx
    rules->basicListing = !listsFileIds_;
    return OpenFolderByPath(longpath::AbsolutePathOf(Widen(folder)), std::move(rules));
}

namespace {

// The final path of an existing entry; the plain full path when it cannot be opened or named.
std::wstring ResolvedPathOf(const std::wstring& full) {
    if (full.empty()) return full;
    const win32::UniqueFile entry(CreateFileW(longpath::WithLongPathPrefix(full).c_str(), FILE_READ_ATTRIBUTES,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entry) return full;
    const std::wstring resolved = FinalPathOf(entry.get());
    return resolved.empty() ? full : resolved;
}

}  // namespace

std::string Win32FileSystem::fullPath(std::string_view path) {
    // GetFullPathNameW would join a relative text to the working folder: it names no folder here.
    if (!IsAbsolutePath(path)) return {};
    const std::wstring absolute = longpath::AbsolutePathOf(Widen(path));
    return Narrow(NameOfOpened(absolute, ResolvedPathOf(absolute)));
}

std::vector<std::string> Win32FileSystem::protectedFolders() {
    static const KNOWNFOLDERID* const known[] = {
        &FOLDERID_Windows, &FOLDERID_System, &FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86,
        &FOLDERID_ProgramData, &FOLDERID_Profile, &FOLDERID_Desktop, &FOLDERID_Documents,
        &FOLDERID_Downloads, &FOLDERID_Pictures, &FOLDERID_Music, &FOLDERID_Videos,
        &FOLDERID_RoamingAppData, &FOLDERID_LocalAppData, &FOLDERID_Public, &FOLDERID_PublicDocuments,
    };
    std::vector<std::string> folders;
    for (const KNOWNFOLDERID* id : known) {
        win32::UniqueCoTaskString path;  // freed whether or not the call succeeds
        if (SUCCEEDED(SHGetKnownFolderPath(*id, 0, nullptr, path.put())))
            folders.push_back(Narrow(ResolvedPathOf(path.get())));
    }
    return folders;
}

std::optional<FolderIdentity> Win32FileSystem::folderIdentity(std::string_view path) {
    const std::wstring api = ApiPath(path);
    if (api.empty()) return std::nullopt;
    // Backup semantics open a folder; without FILE_FLAG_OPEN_REPARSE_POINT a link is followed to
    // the folder it names. Nothing is read but the attributes.
    const win32::UniqueFile folder(CreateFileW(api.c_str(), FILE_READ_ATTRIBUTES,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) return std::nullopt;
    return FolderIdentityOf(folder.get());
}

}  // namespace sorvex
