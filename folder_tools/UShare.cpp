#include "folder_tools/UShare.h"

#include <algorithm>

namespace sorvex {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows compares paths case-insensitively; the known folders are ASCII on every system
// language, and a profile name outside ASCII is written with the case the system gave it.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string_view WithoutTrailingSlashes(std::string_view path) {
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
    return path;
}

// "\\?\C:\x" is "C:\x" and "\\?\UNC\server\share" is "\\server\share": the long-path forms name the
// same folders, so they are compared without the prefix.
std::string WithoutLongPathPrefix(std::string_view path) {
    if (path.starts_with("\\\\?\\UNC\\")) return "\\\\" + std::string(path.substr(8));
    if (path.starts_with("\\\\?\\")) return std::string(path.substr(4));
    return std::string(path);
}

// "C:\" and "\\server\share\": emptying one loses a whole disk.
bool IsRootPath(std::string_view path) {
    if (!path.starts_with("\\\\")) {
        return path.size() >= 2 && path[1] == ':' && WithoutTrailingSlashes(path.substr(2)).empty();
    }
    // server\share with nothing below it
    const auto rest = WithoutTrailingSlashes(path.substr(2));
    const auto first = rest.find('\\');
    return first == std::string_view::npos || rest.find('\\', first + 1) == std::string_view::npos;
}

// True when `outer` is `inner` itself or one of the folders above it.
bool IsSameOrAbove(std::string_view outer, std::string_view inner) {
    outer = WithoutTrailingSlashes(outer);
    inner = WithoutTrailingSlashes(inner);
    if (inner.size() < outer.size()) return false;
    if (!SameTextIgnoringCase(outer, inner.substr(0, outer.size()))) return false;
    return inner.size() == outer.size() || inner[outer.size()] == '\\';
}

// The walk shared by CountFiles and GetFolderSize; `onFile` sees every file entry below.
template <typename OnFile>
void Walk(Services& sys, const std::string& folder, OnFile& onFile) {
    const std::string base = AddPathSlash(folder);
    const auto listing = sys.listFolder(base);
    if (!listing) return;
    FolderEntry entry;
    while (listing->next(entry)) {
        if (IsDotEntry(entry.name) || entry.isFolderLink()) {
            // adds nothing
        } else if (entry.isFolder()) {
            Walk(sys, base + entry.name, onFile);
        } else {
            onFile(entry);
        }
        sys.processMessages();
    }
}

bool Sweep(Services& sys, const std::string& folder, bool remove) {
    if (!sys.folderExists(folder)) return true;
    bool result = true;
    sys.processMessages();
    const std::string base = AddPathSlash(folder);
    if (auto listing = sys.listFolder(base)) {
        FolderEntry entry;
        bool more = listing->next(entry);
        while (more) {
            if (!IsDotEntry(entry.name)) {
                const bool kept = Contains(entry.isFolder() ? KeepFolders : KeepFiles, entry.name);
                if (kept) {
                    remove = false;
                } else if (entry.isFolderLink()) {
                    // The link goes; whatever it points at stays.
                    result = sys.removeFolder(base + entry.name);
                } else if (entry.isFolder()) {
                    result = Sweep(sys, base + entry.name, true);
                } else {
                    result = sys.deleteFile(base + entry.name);
                }
                if (!result) return false;
            }
            more = listing->next(entry);
            sys.processMessages();
        }
    }
    if (remove) result = sys.removeFolder(folder);
    return result;
}

}  // namespace

std::string Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string AddPathSlash(std::string_view path) {
    std::string result = Trim(path);
    if (!result.empty() && result.back() != '\\') result += '\\';
    return result;
}

bool IsNumeric(std::string_view text) {
    const std::string trimmed = Trim(text);
    return !trimmed.empty() && std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsAbsolutePath(std::string_view path) {
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/') &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    const bool share = path.size() >= 3 && path.starts_with("\\\\") && path[2] != '\\';
    return drive || share;
}

bool IsProtectedFolder(Services& sys, std::string_view folder) {
    const std::string full = WithoutLongPathPrefix(sys.fullPath(folder));
    if (full.empty() || IsRootPath(full)) return true;
    // A folder that holds a known folder is refused as well: emptying C:\Users empties the profile.
    const auto known = sys.protectedFolders();
    return std::any_of(known.begin(), known.end(), [&](const std::string& k) { return IsSameOrAbove(full, k); });
}

std::int32_t CountFiles(Services& sys, std::string_view folder) {
    if (!IsAbsolutePath(folder)) return 0;
    std::int32_t count = 0;
    auto add = [&count](const FolderEntry&) { ++count; };
    Walk(sys, std::string(folder), add);
    return count;
}

std::int64_t GetFolderSize(Services& sys, std::string_view folder) {
    if (!IsAbsolutePath(folder)) return 0;
    std::int64_t total = 0;
    auto add = [&total](const FolderEntry& entry) { total += static_cast<std::int64_t>(entry.size); };
    Walk(sys, std::string(folder), add);
    return total;
}

bool ClearFolder(Services& sys, std::string_view folder, bool remove) {
    // Refused before the existence test, which would already resolve it against the working folder.
    if (!folder.empty() && !IsAbsolutePath(folder)) return false;
    if (!sys.folderExists(folder)) return true;
    if (IsProtectedFolder(sys, folder)) return false;
    return Sweep(sys, std::string(folder), remove);
}

bool BrowseForFolder(Services& sys, std::string_view prompt, std::string& folder, const ui::Form& owner) {
    if (!sys.folderExists(folder)) folder.clear();
    const auto chosen = sys.browseForFolder(owner, prompt, folder);
    if (!chosen) return false;
    folder = *chosen;
    return true;
}

std::string GetFileVersionText(Services& sys, std::string_view fileName, bool full) {
    const auto version = sys.fileVersion(fileName);
    if (!version) return {};
    const std::uint32_t parts[] = {version->fileVersionMS >> 16, version->fileVersionMS & 0xFFFFu,
                                   version->fileVersionLS >> 16, version->fileVersionLS & 0xFFFFu};
    std::string text;
    for (std::size_t i = 0; i < (full ? 4u : 3u); ++i) {
        if (i > 0) text += '.';
        text += std::to_string(parts[i]);
    }
    return text;
}

}  // namespace sorvex
