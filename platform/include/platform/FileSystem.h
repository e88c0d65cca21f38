#pragma once
// Files and folders as the program asks for them: existence, listing, deletion and the names the
// platform resolves. All texts are UTF-8; paths are Windows paths.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex {

// Attribute bits of a listed entry, with the values Windows gives them.
namespace attr {
inline constexpr std::uint32_t ReadOnly = 0x1;
inline constexpr std::uint32_t Hidden = 0x2;
inline constexpr std::uint32_t System = 0x4;
inline constexpr std::uint32_t Directory = 0x10;
inline constexpr std::uint32_t Archive = 0x20;
inline constexpr std::uint32_t ReparsePoint = 0x400;
}  // namespace attr

struct FolderEntry {
    std::string name;  // bare name, "." and ".." included
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;

    bool isFolder() const { return (attributes & attr::Directory) != 0; }
    // A junction or directory symlink: listed as a folder, never to be entered.
    bool isFolderLink() const { return isFolder() && (attributes & attr::ReparsePoint) != 0; }
};

// Who a folder is to the file system, whatever the spelling that reached it: the volume's serial
// number and the folder's file ID on it. Two spellings name the same folder when these are equal.
struct FolderIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

class OpenFolder;

// What an open folder found when asked to open one of its entries as a folder.
struct OpenedChild {
    enum class Found {
        Folder,     // opened: `folder` holds it
        Link,       // a junction, symlink or mount point: never entered
        Gone,       // nothing by that name any more
        NotFolder,  // a file by that name
        Locked,     // there, but it cannot be opened (held without sharing, or access denied)
    };
    Found found = Found::Gone;
    std::unique_ptr<OpenFolder> folder;
};

// How a deletion or removal relative to an open folder ended.
enum class Removal {
    Done,      // the entry is gone
    Refused,   // refused by the platform (in use, read-only), or not the kind asked for
    NotEmpty,  // a folder that holds entries
    LinkLeft,  // a link the platform can only follow, not remove as a link: left, its target untouched
};

// One open folder, closed when destroyed: it lists its entries and reaches each of them relative
// to itself, never through a link and never by a path again, so a folder renamed or swapped for a
// link while a sweep is in it cannot send the sweep elsewhere.
class OpenFolder {
public:
    virtual ~OpenFolder() = default;
    // The next entry in the platform's order; false once none is left.
    virtual bool next(FolderEntry& entry) = 0;
    // The name the platform resolves for the open folder, as fullPath gives it for the path it
    // was opened by: links followed, short names spelled out.
    virtual std::string resolvedName() = 0;
    // The open folder's own identity; nothing when the platform cannot tell.
    virtual std::optional<FolderIdentity> identity() = 0;
    // The entry `name` of this folder, opened as a folder. A name in other letter case finds the
    // entry, as Windows finds it.
    virtual OpenedChild openFolder(std::string_view name) = 0;
    // Deletes the file `name` of this folder; a link goes as a link, never its target. Attributes
    // are never changed first: a read-only file is refused.
    virtual Removal deleteFile(std::string_view name) = 0;
    // Removes the empty folder `name` of this folder, or the folder link of that name as a link.
    virtual Removal removeFolder(std::string_view name) = 0;
};

// Names are found without regard to letter case, as Windows finds them.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // False for an empty path.
    virtual bool folderExists(std::string_view path) = 0;
    virtual bool fileExists(std::string_view path) = 0;
    // Opens the folder a path names, links on the way followed (a product's folder may be a link
    // its user made), to list every entry whatever its attributes and reach them. The folder text
    // ends in a backslash. Null when it cannot be opened or is no folder.
    virtual std::unique_ptr<OpenFolder> openFolder(std::string_view folder) = 0;
    // The absolute, normalised form of an absolute path ("C:\a\..\b\" gives "C:\b\"), with links
    // and short names resolved where the entry exists; empty when the platform cannot resolve it,
    // and for a text that is not absolute (it would be resolved against the working folder).
    virtual std::string fullPath(std::string_view path) = 0;
    // The system's known folders that must never be swept, as absolute paths.
    virtual std::vector<std::string> protectedFolders() = 0;
    // The identity of the existing folder an absolute path names, links followed; nothing for a
    // missing entry, a file, or a folder the platform cannot open.
    virtual std::optional<FolderIdentity> folderIdentity(std::string_view path) = 0;
    // How many worker threads may make the provider's calls at once, besides the thread a walk
    // starts on; 0: that thread alone. Above 0, openFolder, folderExists and fullPath are called
    // from that many threads together; an open folder is listed by one thread at a time (not
    // always the one that opened it), and once its listing is read to its end, its entries are
    // opened from several threads at once.
    virtual unsigned workerThreadsAllowed() { return 0; }
    static constexpr unsigned kAnyNumberOfThreads = std::numeric_limits<unsigned>::max();
};

}  // namespace sorvex
