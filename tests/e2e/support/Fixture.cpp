/*
 * Builds real files, folders and links for tests under Wine and removes them afterwards. A
 * ScratchFolder owns one uniquely named folder below the temp folder, and its methods take paths
 * relative to it and return full ones. Links are made and removed by the host's own programs,
 * which are started and then watched for by polling. The destructor relies on the recorded links
 * to take those away before the tree. Setup failures throw through FixtureFailed, while cleanup
 * failures only print a note.
 */
#include "support/Fixture.h"

#include "base/PathText.h"

#include "support/WineHost.h"
#include "driver/poll.h"
#include "win32/Utf16.h"
#include "win32/WideBuffer.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace sorvex::e2e {

namespace {

using win32::Narrow;
using win32::Widen;

bool Exists(const std::string& path) { return GetFileAttributesW(Verbatim(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Makes only the levels that a backslash follows: "C:\a\b\" makes both a and b, "C:\a\b" only a.
// The search starts at 3 to step over the drive.
void MakeFolders(const std::string& path) {
    // Every level from the drive down, so a fixture can start deep below the scratch folder.
    for (std::size_t slash = path.find('\\', 3); slash != std::string::npos; slash = path.find('\\', slash + 1)) {
        const std::wstring level = Verbatim(path.substr(0, slash));
        // A level that is already there is the usual case, since fixtures share parents.
        if (!CreateDirectoryW(level.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            FixtureFailed("cannot make the folder " + path.substr(0, slash));
        }
    }
}

// Keeps the final backslash, without which MakeFolders would leave out the last level.
std::string ParentOf(const std::string& path) { return path.substr(0, path.find_last_of('\\') + 1); }

win32::UniqueFile CreateNew(const std::string& path) {
    MakeFolders(ParentOf(path));
    // CREATE_NEW makes a second fixture of the same name fail instead of overwriting the first.
    // Nothing is shared, so others can open the file only after the returned handle is closed.
    win32::UniqueFile file(
        CreateFileW(Verbatim(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) FixtureFailed("cannot make the file " + path);
    return file;
}

// Best effort: the scratch folder goes whatever the test left in it, read-only files included.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    win32::UniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (find) {
        do {
            const std::wstring name = entry.cFileName;
            // Following these two entries would recurse without end or climb out of the folder.
            if (name == L"." || name == L"..") continue;
            const std::wstring child = folder + L"\\" + name;
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                // DeleteFileW refuses a read-only file, so the attribute goes first.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            } else if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
                // Reached only for real folders. A folder link is not entered, because that would
                // delete the files of its target.
                RemoveTree(child);
            }
        } while (FindNextFileW(find.get(), &entry));
    }
    // An open search handle keeps the folder in use, so it is closed before the removal.
    find.reset();
    if (!RemoveDirectoryW(folder.c_str())) std::fprintf(stderr, "note: %ls was left behind\n", folder.c_str());
}

}  // namespace

// The number is the thread's last Win32 error, so call this straight after the failing call. After
// a poll that timed out it need not explain the failure.
void FixtureFailed(const std::string& what) {
    throw std::runtime_error("fixture: " + what + " (error " + std::to_string(GetLastError()) + ")");
}

// Trimming the trailing slashes matters to RemoveTree, which adds its own backslash before each
// name.
std::wstring Verbatim(std::string_view path) { return Widen(WithLongPathPrefix(WithoutTrailingSlashes(path))); }

// Replaces the file's whole attribute set rather than adding to it.
void SetReadOnly(const std::string& path) {
    if (!SetFileAttributesW(Verbatim(path).c_str(), FILE_ATTRIBUTE_READONLY)) FixtureFailed("cannot protect " + path);
}

// `share` states what others may still do while the returned handle lives: 0 blocks other opens,
// and without FILE_SHARE_DELETE a deletion is refused. Dropping the handle lifts this.
win32::UniqueFile OpenShared(const std::string& path, DWORD share) {
    win32::UniqueFile file(CreateFileW(Verbatim(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) FixtureFailed("cannot open " + path);
    return file;
}

ScratchFolder::ScratchFolder() {
    static std::atomic<int> made{0};
    const std::wstring temp =
        win32::ReadSizedText([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); });
    if (temp.empty()) FixtureFailed("no temp folder");
    // The process id separates test programs running at once, and the counter separates folders
    // within one. GetTempPathW's text already ends in a backslash.
    path_ = Narrow(temp) + "sorvex-services-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++made) + "\\";
    MakeFolders(path_);
}

ScratchFolder::~ScratchFolder() {
    // The links go first, through the host, while their targets still hold files: Wine would
    // otherwise remove an emptied target through the link and leave the link dangling.
    for (const std::string& link : links_) {
        // Caught per link, because an exception leaving a destructor would end the program, and
        // one failure should not keep the other links from being removed.
        try {
            StartHostProgram(Given().rm, {UnixPathOf(Widen(link))});
            // Waits for the link to be gone, so that RemoveTree does not start while it is still
            // there.
            if (!::e2e::poll([&] { return !Exists(link); })) std::fprintf(stderr, "note: the link %s stayed\n", link.c_str());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "note: %s\n", error.what());
        }
    }
    RemoveTree(Verbatim(path_));
}

std::string ScratchFolder::folder(std::string_view relative) const {
    // The added backslash makes MakeFolders create the last level too, and callers get it back in
    // the path.
    const std::string path = path_ + std::string(relative) + "\\";
    MakeFolders(path);
    return path;
}

std::string ScratchFolder::file(std::string_view relative, std::string_view content) const {
    const std::string path = path_ + std::string(relative);
    const auto file = CreateNew(path);
    DWORD written = 0;
    // A short write counts as a failure as well. Empty content leaves an empty file.
    if (!WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
        written != content.size()) {
        FixtureFailed("cannot write " + path);
    }
    return path;
}

std::string ScratchFolder::sizedFile(std::string_view relative, std::uint64_t size) const {
    const std::string path = path_ + std::string(relative);
    const auto file = CreateNew(path);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    // Moves the end of the file without writing any content, so large sizes need no buffer.
    if (!SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get())) {
        FixtureFailed("cannot size " + path);
    }
    return path;
}

std::string ScratchFolder::hostFolderLink(std::string_view relative, std::string_view targetRelative) {
    return hostFolderLinkTo(relative, path_ + std::string(targetRelative));
}

std::string ScratchFolder::hostFolderLinkTo(std::string_view relative, const std::string& target) {
    const std::string link = path_ + std::string(relative);
    // Recorded before the link is made, so that one appearing after a timeout is still removed by
    // the destructor.
    links_.push_back(link);
    MakeHostFolderLink(link, target);
    return link;
}

std::string ScratchFolder::hostFileLinkTo(std::string_view relative, const std::string& target) {
    const std::string link = path_ + std::string(relative);
    links_.push_back(link);
    MakeHostFileLink(link, target);
    return link;
}

void MakeHostFileLink(const std::string& link, const std::string& target) {
    MakeFolders(ParentOf(link));
    // "--" ends the options, so a path cannot be taken for one. The target comes before the link.
    StartHostProgram(Given().ln, {"-s", "--", UnixPathOf(Widen(target)), UnixPathOf(Widen(link))});
    if (!::e2e::poll([&] { return Exists(link); })) FixtureFailed("the host made no file link at " + link);
}

void MakeHostFolderLink(const std::string& link, const std::string& target) {
    MakeFolders(ParentOf(link));
    StartHostProgram(Given().ln, {"-s", "--", UnixPathOf(Widen(target)), UnixPathOf(Widen(link))});
    const auto isFolderLink = [&] {
        const DWORD attributes = GetFileAttributesW(Verbatim(link).c_str());
        const DWORD wanted = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        // Both bits are needed: a plain folder has only the directory bit and is not accepted.
        // INVALID_FILE_ATTRIBUTES has all bits set and would pass the mask, hence the separate
        // test.
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & wanted) == wanted;
    };
    if (!::e2e::poll(isFolderLink)) FixtureFailed("the host made no folder link at " + link);
}

}  // namespace sorvex::e2e

