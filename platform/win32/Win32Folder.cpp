#include "platform/win32/Win32Folder.h"

#include "base/PathText.h"
#include "platform/win32/LongPath.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"
#include "win32/WideBuffer.h"

#include <winternl.h>
#include <ntstatus.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Exported by ntdll and in MinGW's import library, but not declared by its winternl.h.
extern "C" NTSTATUS NTAPI NtQueryFullAttributesFile(POBJECT_ATTRIBUTES attributes,
                                                    PFILE_NETWORK_OPEN_INFORMATION information);

namespace sorvex {

namespace {

using win32::Narrow;
using win32::Widen;

// The class of Windows 10 1607 and later; MinGW's header hides it behind a version test that
// _WIN32_WINNT never passes.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

std::wstring WithoutVerbatimPrefix(const std::wstring& path) { return Widen(WithoutLongPathPrefix(Narrow(path))); }

std::wstring_view WithoutFinalBackslashes(std::wstring_view path) {
    while (path.size() > 3 && path.back() == L'\\') path.remove_suffix(1);
    return path;
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// A name as the object attributes of an NT call take it: relative to `root` (an open folder) or,
// without one, an NT path; exactly as given (the NT layer drops no final dot or blank), and found
// without letter case when `lookup` says so. Longer names than a UNICODE_STRING holds name nothing.
struct ObjectName {
    static constexpr std::size_t kLongest = 32767;
    UNICODE_STRING text;
    OBJECT_ATTRIBUTES attributes;

    ObjectName(HANDLE root, std::wstring_view name, ULONG lookup) {
        const auto bytes = static_cast<USHORT>(std::min(name.size(), kLongest) * sizeof(wchar_t));
        text = {bytes, bytes, const_cast<PWSTR>(name.data())};
        InitializeObjectAttributes(&attributes, &text, lookup, root, nullptr);
    }
    ObjectName(const ObjectName&) = delete;
    ObjectName& operator=(const ObjectName&) = delete;
};

struct Opened {
    win32::UniqueHandle handle;
    NTSTATUS status = STATUS_SUCCESS;
};

// An entry of an open folder, opened relative to it and never through a link: with
// FILE_OPEN_REPARSE_POINT a junction or symlink opens as itself. Others may go on reading,
// writing and deleting it. Found without letter case, as Windows finds names.
Opened OpenRelative(HANDLE folder, std::wstring_view name, ACCESS_MASK access, ULONG options) {
    if (name.empty() || name.size() > ObjectName::kLongest) return {{}, STATUS_OBJECT_NAME_INVALID};
    ObjectName relative(folder, name, OBJ_CASE_INSENSITIVE);
    IO_STATUS_BLOCK io{};
    HANDLE entry = nullptr;
    const NTSTATUS status = NtCreateFile(&entry, access | SYNCHRONIZE, &relative.attributes, &io, nullptr, 0,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                                         options | FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT |
                                             FILE_SYNCHRONOUS_IO_NONALERT,
                                         nullptr, 0);
    return {win32::UniqueHandle(NT_SUCCESS(status) ? entry : nullptr), status};
}

bool IsMissing(NTSTATUS status) {
    return status == STATUS_OBJECT_NAME_NOT_FOUND || status == STATUS_OBJECT_PATH_NOT_FOUND ||
           status == STATUS_OBJECT_NAME_INVALID;
}

// The NT form of an absolute path (C:\a is \??\C:\a, \\srv\s is \??\UNC\srv\s), which names
// exactly what it spells.
std::wstring NtPathOf(const std::wstring& absolute) {
    if (longpath::IsVerbatimOrDevice(absolute)) return L"\\??\\" + absolute.substr(4);
    if (absolute.starts_with(L"\\\\")) return L"\\??\\UNC\\" + absolute.substr(2);
    return L"\\??\\" + absolute;
}

// Whether the entry at an NT path spelled exactly as the disk spells it is, by all its file system
// tells of it without a server's help, the open entry: its times and size. Asked by
// the exact spelling, as a name found without letter case might find a neighbour ("blue14.mif"
// beside "BLUE14.mif") and, where it is gone, makes Wine read the whole folder for it.
bool SameEntryAt(HANDLE entry, const std::wstring& ntPath) {
    if (ntPath.size() > ObjectName::kLongest) return false;
    FILE_NETWORK_OPEN_INFORMATION own{};
    IO_STATUS_BLOCK io{};
    if (!NT_SUCCESS(NtQueryInformationFile(entry, &io, &own, sizeof own, FileNetworkOpenInformation))) return false;
    ObjectName exact(nullptr, ntPath, 0);
    FILE_NETWORK_OPEN_INFORMATION there{};
    if (!NT_SUCCESS(NtQueryFullAttributesFile(&exact.attributes, &there))) return false;
    // Not the attributes: Wine marks a name that starts with a dot hidden when asked by the name,
    // and not when asked by the handle.
    return own.CreationTime.QuadPart == there.CreationTime.QuadPart &&
           own.LastWriteTime.QuadPart == there.LastWriteTime.QuadPart &&
           own.ChangeTime.QuadPart == there.ChangeTime.QuadPart && own.EndOfFile.QuadPart == there.EndOfFile.QuadPart;
}

std::optional<DWORD> AttributesOf(HANDLE entry) {
    FILE_ATTRIBUTE_TAG_INFO information{};
    if (!GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &information, sizeof information))
        return std::nullopt;
    return information.FileAttributes;
}

bool IsReparsePoint(HANDLE entry) {
    const auto attributes = AttributesOf(entry);
    return attributes && (*attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The name the file system keeps for an open handle, below its volume ("\Users\x"). Under Wine it
// is the host path the entry was reached by with every link resolved.
std::wstring HandleName(HANDLE entry) {
    std::vector<std::byte> buffer(sizeof(FILE_NAME_INFO) + MAX_PATH * sizeof(wchar_t));
    for (;;) {
        auto* information = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
        if (GetFileInformationByHandleEx(entry, FileNameInfo, information, static_cast<DWORD>(buffer.size())))
            return std::wstring(information->FileName, information->FileNameLength / sizeof(wchar_t));
        if (GetLastError() != ERROR_MORE_DATA) return {};
        buffer.resize(sizeof(FILE_NAME_INFO) + information->FileNameLength);
    }
}

// A name below a volume (\t\x.) as GetFullPathNameW spells it (\t\x), which is how Wine
// spells the name of an open handle; empty when it cannot tell.
std::wstring SpelledAsWine(const std::wstring& name) {
    const std::wstring full = longpath::FullPathOf(L"C:" + name);
    return full.size() > 2 ? full.substr(2) : std::wstring();
}

// The spelling on disk of the entry `name` an open handle names (its name's last part, which Wine
// spells as the disk does unless final dots or blanks were dropped): for a lookup that must find
// that entry exactly.
std::wstring DiskSpelling(const std::wstring& reported, std::wstring_view name) {
    const std::wstring_view last = std::wstring_view(reported).substr(reported.find_last_of(L'\\') + 1);
    return std::wstring(SameIgnoringCase(last, name) ? last : name);
}

// Marks an open entry to go at its last close. POSIX semantics take the name away at once, so a
// folder emptied this way can be removed even while another program still holds a file of it.
Removal MarkForDeletion(HANDLE entry, FolderRules& rules) {
    if (!rules.plainDisposition.load(std::memory_order_relaxed)) {
        FILE_DISPOSITION_INFO_EX information{FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS};
        if (SetFileInformationByHandle(entry, kFileDispositionInfoEx, &information, sizeof information))
            return Removal::Done;
        const DWORD error = GetLastError();
        if (error != ERROR_INVALID_PARAMETER && error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED)
            return error == ERROR_DIR_NOT_EMPTY ? Removal::NotEmpty : Removal::Refused;
        rules.plainDisposition.store(true, std::memory_order_relaxed);
    }
    FILE_DISPOSITION_INFO information{TRUE};
    if (SetFileInformationByHandle(entry, FileDispositionInfo, &information, sizeof information)) return Removal::Done;
    return GetLastError() == ERROR_DIR_NOT_EMPTY ? Removal::NotEmpty : Removal::Refused;
}

// One listed entry, read from either listing class: both begin with the offset of the next.
template <typename Information>
const std::byte* ReadEntry(const std::byte* at, FolderEntry& entry) {
    const auto& information = *reinterpret_cast<const Information*>(at);
    entry.name = Narrow(std::wstring_view(information.FileName, information.FileNameLength / sizeof(wchar_t)));
    entry.attributes = information.FileAttributes;
    entry.size = static_cast<std::uint64_t>(information.EndOfFile.QuadPart);
    return information.NextEntryOffset == 0 ? nullptr : at + information.NextEntryOffset;
}

class Win32Folder final : public OpenFolder {
public:
    // `wineName` (under Wine only): the folder's name below its volume as the disk spells it; one
    // opened by a path has its handle's.
    Win32Folder(win32::UniqueHandle folder, std::wstring absolute, std::shared_ptr<FolderRules> rules,
                std::wstring wineName)
        : folder_(std::move(folder)),
          absolute_(std::move(absolute)),
          rules_(std::move(rules)),
          wineName_(rules_->underWine && wineName.empty() ? HandleName(folder_.get()) : std::move(wineName)) {}

    bool next(FolderEntry& entry) override {
        if (!current_ && !fetch()) return false;
        current_ = basic_ ? ReadEntry<FILE_FULL_DIR_INFO>(current_, entry)
                          : ReadEntry<FILE_ID_BOTH_DIR_INFO>(current_, entry);
        return true;
    }

    std::string resolvedName() override { return Narrow(NameOfOpened(absolute_, FinalPathOf(folder_.get()))); }

    std::optional<FolderIdentity> identity() override { return FolderIdentityOf(folder_.get()); }

    OpenedChild openFolder(std::string_view name) override {
        const std::wstring wide = Widen(name);
        Opened child = OpenRelative(folder_.get(), wide, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, FILE_DIRECTORY_FILE);
        if (!child.handle) {
            if (IsMissing(child.status)) return {OpenedChild::Found::Gone, nullptr};
            // A file, or a file link opened as itself.
            if (child.status == STATUS_NOT_A_DIRECTORY) return {OpenedChild::Found::NotFolder, nullptr};
            return {OpenedChild::Found::Locked, nullptr};
        }
        if (IsReparsePoint(child.handle.get()) || reachedThroughLink(child.handle.get(), wide))
            return {OpenedChild::Found::Link, nullptr};
        std::wstring absolute = absolute_;
        if (absolute.back() != L'\\') absolute += L'\\';
        absolute += wide;
        std::wstring wineName = rules_->underWine ? childName(wide) : std::wstring();
        return {OpenedChild::Found::Folder, std::make_unique<Win32Folder>(std::move(child.handle), std::move(absolute),
                                                                          rules_, std::move(wineName))};
    }

    Removal deleteFile(std::string_view name) override {
        const std::wstring wide = Widen(name);
        Opened file = OpenRelative(folder_.get(), wide, DELETE | FILE_READ_ATTRIBUTES, FILE_NON_DIRECTORY_FILE);
        if (!file.handle) return Removal::Refused;
        return removeOpened(std::move(file.handle), wide);
    }

    Removal removeFolder(std::string_view name) override {
        const std::wstring wide = Widen(name);
        Opened folder = OpenRelative(folder_.get(), wide, DELETE | FILE_READ_ATTRIBUTES, 0);
        if (!folder.handle) return Removal::Refused;
        // A folder, or a link to one (a junction or directory symlink, which lists as a folder).
        const auto attributes = AttributesOf(folder.handle.get());
        if (!attributes || (*attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return Removal::Refused;
        return removeOpened(std::move(folder.handle), wide);
    }

private:
    // 64 KiB holds a few hundred entries: most folders are read in one request.
    static constexpr DWORD kBufferBytes = 64 * 1024;

    bool fetch() {
        if (done_) return false;
        if (!buffer_) buffer_ = std::make_unique_for_overwrite<std::uint64_t[]>(kBufferBytes / 8);  // 8-byte aligned
        basic_ = rules_->basicListing.load(std::memory_order_relaxed);
        if (!basic_ && !query(FileIdBothDirectoryInfo)) {
            const DWORD error = GetLastError();
            if (error != ERROR_INVALID_PARAMETER && error != ERROR_INVALID_LEVEL && error != ERROR_NOT_SUPPORTED &&
                error != ERROR_INVALID_FUNCTION)
                return finished();
            rules_->basicListing.store(true, std::memory_order_relaxed);
            basic_ = true;
        }
        if (basic_ && !query(FileFullDirectoryInfo)) return finished();
        current_ = reinterpret_cast<const std::byte*>(buffer_.get());
        return true;
    }

    bool query(FILE_INFO_BY_HANDLE_CLASS kind) {
        return GetFileInformationByHandleEx(folder_.get(), kind, buffer_.get(), kBufferBytes) != 0;
    }

    // Read to its end: the buffer goes, while the folder stays open for its entries' sake.
    bool finished() {
        done_ = true;
        buffer_.reset();
        current_ = nullptr;
        return false;
    }

    // Under Wine the relative open followed a link, if there was one, and the handle tells only
    // by its name: the host path it reached with every link resolved, spelled as GetFullPathNameW
    // spells a path (final dots and blanks dropped). For an entry of this very folder it is this
    // folder's name and the entry's, so spelled; a link, or this folder moved and a link put in
    // its place, gives another. The names compare without letter case, as the name asked for may
    // be spelled otherwise than the disk's.
    bool reachedThroughLink(HANDLE entry, std::wstring_view name) {
        return rules_->underWine && !namesEntry(HandleName(entry), name);
    }

    // Under Wine: whether a handle's name is that of this folder's entry `name`.
    bool namesEntry(const std::wstring& reported, std::wstring_view name) {
        const std::wstring expected = SpelledAsWine(childName(name));
        return !expected.empty() && SameIgnoringCase(reported, expected);
    }

    // Under Wine: the name of the entry `name` below this folder, as the disk spells it.
    std::wstring childName(std::wstring_view name) const {
        std::wstring child = wineName_;
        if (child.empty() || child.back() != L'\\') child += L'\\';
        child += name;
        return child;
    }

    // Under Wine the entry goes at its last close by the path it was opened by, and only while that
    // path still leads to it, with success reported either way: a folder moved and a link put in
    // its place makes the deletion silently nothing. So the path is checked to lead to the entry
    // before it is marked; one that does not is counted as not deleted, so the figures stay
    // those of the disk. (A change between the check and the close, a few microseconds, can only
    // make the count wrong, never the deletion: Wine checks the path at the close itself.)
    Removal removeOpened(win32::UniqueHandle entry, std::wstring_view name) {
        if (rules_->underWine) {
            const std::wstring reported = HandleName(entry.get());
            if (!namesEntry(reported, name)) return Removal::LinkLeft;
            std::wstring path = absolute_;
            if (path.back() != L'\\') path += L'\\';
            path += DiskSpelling(reported, name);
            if (!SameEntryAt(entry.get(), NtPathOf(path))) return Removal::Refused;
        }
        return MarkForDeletion(entry.get(), *rules_);
    }

    win32::UniqueHandle folder_;
    std::wstring absolute_;  // the path it is named by, before any long-path prefix
    std::shared_ptr<FolderRules> rules_;
    // Under Wine: the folder's name below its volume as the disk spells it; one opened from another
    // has its parent's and its own listed name. Set once made: entries are opened from several
    // threads at once.
    const std::wstring wineName_;
    std::unique_ptr<std::uint64_t[]> buffer_;
    const std::byte* current_ = nullptr;  // the next entry to hand out; null: fetch
    bool basic_ = false;                   // the buffer holds FILE_FULL_DIR_INFO entries
    bool done_ = false;
};

}  // namespace

std::optional<FolderIdentity> FolderIdentityOf(HANDLE folder) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(folder, &information) || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return std::nullopt;
    return FolderIdentity{information.dwVolumeSerialNumber,
                          (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

bool RunsUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::wstring FinalPathOf(HANDLE entry) {
    const std::wstring resolved = win32::ReadSizedText([&](wchar_t* buffer, DWORD size) {
        return GetFinalPathNameByHandleW(entry, buffer, size, VOLUME_NAME_DOS);
    });
    return resolved.empty() ? resolved : WithoutVerbatimPrefix(resolved);
}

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

std::unique_ptr<OpenFolder> OpenFolderByPath(std::wstring absolute, std::shared_ptr<FolderRules> rules) {
    if (absolute.empty()) return nullptr;
    // Backup semantics open a folder, and a link is followed to the folder it names.
    win32::UniqueFile opened(CreateFileW(longpath::WithLongPathPrefix(absolute).c_str(),
                                         FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!opened) return nullptr;
    const auto attributes = AttributesOf(opened.get());
    if (!attributes || (*attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return nullptr;
    return std::make_unique<Win32Folder>(win32::UniqueHandle(opened.release()), std::move(absolute), std::move(rules),
                                         std::wstring());
}

}  // namespace sorvex
