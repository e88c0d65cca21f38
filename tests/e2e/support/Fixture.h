#pragma once
// Fixtures on the real file system of the prefix. Every step that cannot be done throws, so a
// test whose fixture could not be made fails rather than passing vacuously.

#include "win32/UniqueHandle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex::e2e {

// Throws, naming the step and the system's last error.
[[noreturn]] void FixtureFailed(const std::string& what);

// The \\?\ form of an absolute path, with which the fixtures reach any depth on their own.
std::wstring Verbatim(std::string_view path);

void SetReadOnly(const std::string& path);

// An open handle on a file, shared as `share` says (FILE_SHARE_READ, FILE_SHARE_DELETE ...).
win32::UniqueFile OpenShared(const std::string& path, DWORD share);

// A host symlink at `link` to the folder `target` (both absolute Windows paths), which Wine lists
// as folder + reparse point; returns once Wine sees it. It stays until the prefix goes: only the
// host can remove it without touching its target.
void MakeHostFolderLink(const std::string& link, const std::string& target);
// A host symlink at `link` to the file `target`; Wine lists it as a plain file.
void MakeHostFileLink(const std::string& link, const std::string& target);

// A folder of the test's own under the temp folder, removed at the end with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Ends in a backslash.
    const std::string& path() const { return path_; }

    // Each makes the folders above as needed and returns the new entry's full path; a folder's
    // ends in a backslash.
    std::string folder(std::string_view relative) const;
    std::string file(std::string_view relative, std::string_view content = "x") const;
    // A file of `size` bytes that takes no room on the host disk (its end is set, nothing written).
    std::string sizedFile(std::string_view relative, std::uint64_t size) const;
    // A host symlink to a folder of the scratch folder; Wine lists it as folder + reparse point.
    std::string hostFolderLink(std::string_view relative, std::string_view targetRelative);
    // A host symlink to any folder of the prefix, `target` being its absolute Windows path.
    std::string hostFolderLinkTo(std::string_view relative, const std::string& target);
    // A host symlink to any file of the prefix, `target` being its absolute Windows path.
    std::string hostFileLinkTo(std::string_view relative, const std::string& target);

private:
    std::string path_;
    std::vector<std::string> links_;
};

}  // namespace sorvex::e2e
