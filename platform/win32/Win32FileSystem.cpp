#include "platform/win32/Win32FileSystem.h"

#include "base/PathText.h"
#include "platform/win32/LongPath.h"
#include "win32/WideBuffer.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

#include <shlobj.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace sorvex {

namespace {

using win32::Narrow;
using win32::Widen;
using longpath::ApiPath;

std::wstring WithoutVerbatimPrefix(const std::wstring& path) { return Widen(WithoutLongPathPrefix(Narrow(path))); }

// The name the file system itself gives an open entry: links followed and short (8.3) names
// spelled out, so "C:\PROGRA~1" or a junction onto the profile is known for what it is. Empty when
// the system cannot tell.
std::wstring FinalPathOf(HANDLE entry) {
    const std::wstring resolved = win32::ReadSizedText([&](wchar_t* buffer, DWORD size) {
        return GetFinalPathNameByHandleW(entry, buffer, size, VOLUME_NAME_DOS);
    });
    return resolved.empty() ? resolved : WithoutVerbatimPrefix(resolved);
}

std::wstring_view WithoutFinalBackslashes(std::wstring_view path) {
    while (path.size() > 3 && path.back() == L'\\') path.remove_suffix(1);
    return path;
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The name of the entry an absolute path opened, from the final path the system reports for it
// (empty when it reported none: the path as given stands).
std::wstring NameOfOpened(const std::wstring& absolute, std::wstring reported) {
    if (reported.empty()) return absolute;
    if (longpath::IsVerbatimOrDevice(absolute)) {
        // Wine reports the final path of an entry named "x." or ".. " as GetFullPathNameW spells
        // it, without the final dots and blanks. An entry opened by its verbatim path is that very
        // entry: its own spelling stands, unless the report differs by more (it was a link). The
        // name is spelled without a final backslash, after which GetFullPathNameW keeps them.
        std::wstring spelled = WithoutVerbatimPrefix(absolute);
        const std::wstring plain = longpath::FullPathOf(WithoutFinalBackslashes(spelled));
        if (SameIgnoringCase(WithoutFinalBackslashes(reported), WithoutFinalBackslashes(plain))) return spelled;
    }
    return reported;
}

// Entries are read straight from the open folder a buffer at a time, not through FindFirstFileExW,
// which would open the folder a second time by its path.
class Win32FolderListing final : public FolderListing {
public:
    Win32FolderListing(win32::UniqueFile folder, std::wstring absolute)
        : folder_(std::move(folder)), absolute_(std::move(absolute)) {}

    // Reads the first buffer: false when the handle is no folder that can be listed.
    bool start() { return fetch() || GetLastError() == ERROR_NO_MORE_FILES; }

    bool next(FolderEntry& entry) override {
        if (!current_ && !fetch()) return false;
        const auto& info = *current_;
        entry.name = Narrow(std::wstring_view(info.FileName, info.FileNameLength / sizeof(wchar_t)));
        entry.attributes = info.FileAttributes;
        entry.size = static_cast<std::uint64_t>(info.EndOfFile.QuadPart);
        current_ = info.NextEntryOffset == 0
                       ? nullptr
                       : reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(reinterpret_cast<const std::byte*>(current_) +
                                                                        info.NextEntryOffset);
        return true;
    }

    std::string resolvedName() override { return Narrow(NameOfOpened(absolute_, FinalPathOf(folder_.get()))); }

private:
    // 64 KiB holds a few hundred entries: most folders are read in one request.
    static constexpr DWORD kBufferBytes = 64 * 1024;

    bool fetch() {
        current_ = nullptr;
        if (!GetFileInformationByHandleEx(folder_.get(), FileIdBothDirectoryInfo, buffer_.get(), kBufferBytes))
            return false;
        current_ = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer_.get());
        return true;
    }

    win32::UniqueFile folder_;
    std::wstring absolute_;  // the path it was opened by, before any long-path prefix
    // Entries start on 8-byte boundaries.
    std::unique_ptr<std::uint64_t[]> buffer_ = std::make_unique_for_overwrite<std::uint64_t[]>(kBufferBytes / 8);
    const FILE_ID_BOTH_DIR_INFO* current_ = nullptr;  // the next entry to hand out; null: fetch
};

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

std::unique_ptr<FolderListing> Win32FileSystem::listFolder(std::string_view folder) {
    std::wstring absolute = longpath::AbsolutePathOf(Widen(folder));
    if (absolute.empty()) return nullptr;
    // Backup semantics open a folder, and a link is followed to the folder it names. Others may
    // still delete and rename inside it, and the sweep removes the folder itself.
    win32::UniqueFile opened(CreateFileW(longpath::WithLongPathPrefix(absolute).c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!opened) return nullptr;
    auto listing = std::make_unique<Win32FolderListing>(std::move(opened), std::move(absolute));
    if (!listing->start()) return nullptr;
    return listing;
}

bool Win32FileSystem::deleteFile(std::string_view path) { return DeleteFileW(ApiPath(path).c_str()) != 0; }

bool Win32FileSystem::removeFolder(std::string_view path) { return RemoveDirectoryW(ApiPath(path).c_str()) != 0; }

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
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(folder.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return std::nullopt;
    return FolderIdentity{info.dwVolumeSerialNumber,
                          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace sorvex
