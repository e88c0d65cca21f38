#pragma once
// Files and folders as the program asks for them: existence, listing, deletion and the names the
// platform resolves. All texts are UTF-8; paths are Windows paths.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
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

// One open listing of a folder; closed when destroyed. The folder is opened once, for both its
// entries and its name, so the name is that of the very folder listed, even if the path that
// reached it names something else by now.
class FolderListing {
public:
    virtual ~FolderListing() = default;
    // The next entry in the platform's order; false once none is left.
    virtual bool next(FolderEntry& entry) = 0;
    // The name the platform resolves for the open folder, as fullPath gives it for the path the
    // folder was opened by: links followed, short names spelled out.
    virtual std::string resolvedName() = 0;
};

// Who a folder is to the file system, whatever the spelling that reached it: the volume's serial
// number and the folder's file ID on it. Two spellings name the same folder when these are equal.
struct FolderIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

// Names are found without regard to letter case, as Windows finds them.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // False for an empty path.
    virtual bool folderExists(std::string_view path) = 0;
    virtual bool fileExists(std::string_view path) = 0;
    // Lists every entry of a folder whatever its attributes (the pattern folder + "*.*" with
    // every attribute kind). The folder text ends in a backslash. Null when it cannot be listed.
    virtual std::unique_ptr<FolderListing> listFolder(std::string_view folder) = 0;
    // Attributes are never changed first: a read-only file is a failure.
    virtual bool deleteFile(std::string_view path) = 0;
    // Fails when the folder is not empty or cannot be removed. A folder link is removed as a link.
    virtual bool removeFolder(std::string_view path) = 0;
    // The absolute, normalised form of an absolute path ("C:\a\..\b\" gives "C:\b\"), with links
    // and short names resolved where the entry exists; empty when the platform cannot resolve it.
    virtual std::string fullPath(std::string_view path) = 0;
    // The system's known folders that must never be swept, as absolute paths.
    virtual std::vector<std::string> protectedFolders() = 0;
    // The identity of the existing folder an absolute path names, links followed; nothing for a
    // missing entry, a file, or a folder the platform cannot open.
    virtual std::optional<FolderIdentity> folderIdentity(std::string_view path) = 0;
    // How many threads a read-only measurement may list folders on at once. Above 1, listFolder,
    // folderExists and fullPath are called from that many threads together, each listing used by
    // one thread at a time (the message pump only ever from the user-interface thread), so the
    // provider must allow it.
    virtual unsigned measuringThreads() { return 1; }
    // Whether a single call may stall for long (a disk under load, a share that stops answering):
    // a sweep then makes its calls on a thread of its own, one at a time, and keeps pumping.
    virtual bool callsMayStall() { return false; }
};

// How many threads a provider that allows it measures on: a few listing at once hide the latency
// of opening each folder; more only queue on the disk (and, under Wine, on its server).
inline unsigned ParallelMeasuringThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 4u); }

}  // namespace sorvex
