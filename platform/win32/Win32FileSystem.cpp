#include "platform/win32/Win32FileSystem.h"

#include "base/PathText.h"
#include "platform/win32/LongPath.h"
#include "win32/WideBuffer.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

#include <shlobj.h>

namespace sorvex {

namespace {

using win32::Narrow;
using win32::Widen;
using longpath::ApiPath;

class Win32FolderListing final : public FolderListing {
public:
    Win32FolderListing(win32::UniqueFindHandle find, const WIN32_FIND_DATAW& first)
        : find_(std::move(find)), data_(first) {}

    // The platform's next entry is fetched only when asked for, after the caller has dealt with
    // the one before, as FindNext would be.
    bool next(FolderEntry& entry) override {
        if (started_ && !FindNextFileW(find_.get(), &data_)) return false;
        started_ = true;
        entry.name = Narrow(data_.cFileName);
        entry.attributes = data_.dwFileAttributes;
        entry.size = (static_cast<std::uint64_t>(data_.nFileSizeHigh) << 32) | data_.nFileSizeLow;
        return true;
    }

private:
    win32::UniqueFindHandle find_;
    WIN32_FIND_DATAW data_;
    bool started_ = false;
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
    // "*" is the NT form of "*.*"; every attribute kind is listed either way.
    const std::wstring pattern = ApiPath(std::string(folder) + "*");
    WIN32_FIND_DATAW first{};
    win32::UniqueFindHandle find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &first, FindExSearchNameMatch,
                                                      nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return nullptr;
    return std::make_unique<Win32FolderListing>(std::move(find), first);
}

bool Win32FileSystem::deleteFile(std::string_view path) { return DeleteFileW(ApiPath(path).c_str()) != 0; }

bool Win32FileSystem::removeFolder(std::string_view path) { return RemoveDirectoryW(ApiPath(path).c_str()) != 0; }

namespace {

std::wstring WithoutVerbatimPrefix(const std::wstring& path) { return Widen(WithoutLongPathPrefix(Narrow(path))); }

// The name the file system itself gives an existing entry: links followed and short (8.3) names
// spelled out, so "C:\PROGRA~1" or a junction onto the profile is known for what it is. The
// plain full path when the entry cannot be opened.
std::wstring ResolvedPathOf(const std::wstring& full) {
    if (full.empty()) return full;
    const win32::UniqueFile entry(CreateFileW(longpath::WithLongPathPrefix(full).c_str(), FILE_READ_ATTRIBUTES,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entry) return full;
    const std::wstring resolved = win32::ReadSizedText([&](wchar_t* buffer, DWORD size) {
        return GetFinalPathNameByHandleW(entry.get(), buffer, size, VOLUME_NAME_DOS);
    });
    return resolved.empty() ? full : WithoutVerbatimPrefix(resolved);
}

std::wstring_view WithoutFinalBackslashes(std::wstring_view path) {
    while (path.size() > 3 && path.back() == L'\\') path.remove_suffix(1);
    return path;
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace

std::string Win32FileSystem::fullPath(std::string_view path) {
    const std::wstring absolute = longpath::AbsolutePathOf(Widen(path));
    std::wstring resolved = ResolvedPathOf(absolute);
    if (longpath::IsVerbatimOrDevice(absolute)) {
        // Wine reports the final path of an entry named "x." or ".. " as GetFullPathNameW spells
        // it, without the final dots and blanks. An entry opened by its verbatim path is that very
        // entry: its own spelling stands, unless the report differs by more (it was a link).
        const std::wstring spelled = WithoutVerbatimPrefix(absolute);
        if (SameIgnoringCase(WithoutFinalBackslashes(resolved), WithoutFinalBackslashes(longpath::FullPathOf(spelled))))
            resolved = spelled;
    }
    return Narrow(resolved);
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
