#pragma once
// The file system of the test provider: one temporary host folder that stands for every drive and share
// ("C:\a\b" is ROOT/C/a/b, "\\server\share\x" is ROOT/UNC/server/share/x). Folders are listed the
// way du walks a tree; Windows' attribute bits are kept beside the files, since Linux has none of
// them, and deletions can be made to fail for chosen paths, since root may delete anything here.
// Names are found as Windows finds them, without regard to letter case (an exact spelling first),
// and are listed and reported as the disk spells them.

#include "platform/FileSystem.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex::test {

struct OnDisk;
struct Followed;

class TestDisk : public virtual FileSystem {
public:
    TestDisk();   // makes the root under $TMPDIR (or /tmp)
    // Uses a folder laid out beforehand (C/..., UNC/...) as the root and leaves it in place.
    explicit TestDisk(std::string existingRoot);
    ~TestDisk() override;  // removes a root it made with everything below it
    TestDisk(const TestDisk&) = delete;
    TestDisk& operator=(const TestDisk&) = delete;

    const std::string& root() const { return root_; }
    // The host path that stands for an absolute Windows path, each name spelled as the entry it
    // finds; empty for a relative one.
    std::string hostPath(std::string_view windowsPath) const;

    // Laying out a tree. Each makes the missing folders above the new entry, and throws
    // std::invalid_argument for a relative path and std::system_error when the host refuses.
    void makeFolder(std::string_view path);
    void makeFile(std::string_view path, std::string_view content = "");
    // A file of `size` bytes that takes no room on the host.
    void makeSparseFile(std::string_view path, std::uint64_t size);
    // A host symlink to a folder, listed as Windows lists a junction (folder + reparse point).
    void makeFolderLink(std::string_view link, std::string_view target);
    // A share ("\\localhost\C$") that serves the folder `target`, as an administrative share
    // serves a drive: an entry reached through it is the target's entry, with the target's
    // identity, but the platform names it by the share's spelling, so no text comparison sees
    // through it.
    void makeShareAlias(std::string_view share, std::string_view target);
    // Whether any entry stands at the path; a link counts as itself, whatever it points at.
    bool exists(std::string_view path) const;

    // The read-only, hidden, system and archive bits the entry lists with, in place of the
    // archive bit every file gets by default. The folder and reparse-point bits always follow
    // the disk. A read-only file refuses deletion, as on Windows.
    void setAttributes(std::string_view path, std::uint32_t bits);
    // Makes the deletion of this file or the removal of this folder fail while the entry is still there.
    void failDelete(std::string_view path);
    void failRemove(std::string_view path);
    // Makes opening this folder give nothing while it is still there (Locked when opened from
    // its parent), as Windows does for a folder another program holds open without sharing.
    void failList(std::string_view path);
    // Every successful deletion and removal, in order, by the Windows path of the folder it was
    // made in and the name, without a long-path prefix: "\\?\C:\a\" and "b" are recorded as "C:\a\b".
    const std::vector<std::string>& removed() const { return removed_; }
    // From now on deletions and removals are recorded and answered as done, but the disk keeps
    // every entry: a walk goes on past everything it would delete, over a tree that stays as laid.
    void pretendDeletions() { pretending_ = true; }
    // From now on removed() stays as it is: a benchmark of a million deletions measures the
    // program's memory, not this record's.
    void recordNoRemovals() { recording_ = false; }

    // What another program does to the disk meanwhile. Removes the entry at the path, a folder
    // with everything below it and a link as a link; false when nothing stands there.
    bool erase(std::string_view path);
    // Moves the folder to `movedTo` and puts a folder link to `target` in its place, as someone who
    // may write into a cache folder can while a sweep is in it.
    void swapForLink(std::string_view folder, std::string_view movedTo, std::string_view target);

    // How often an operation below was given a path that is neither empty nor absolute: such a
    // path would be resolved against the working folder on Windows. It is never resolved here.
    std::int64_t relativePathsSeen() const { return relativePaths_; }

    // The system's known folders that protectedFolders gives: those of a Windows 10 system on C:
    // with the user "tester", until set.
    void setProtectedFolders(std::vector<std::string> folders) { protected_ = std::move(folders); }
    // Called with the folder text (ending in a backslash) of every folder listed, as its listing starts, so a test can tell how often a folder is read;
    // one call at a time, also while a measurement lists on several threads.
    std::function<void(std::string_view folder)> onList;
    // Called with every entry a listing hands out, which it may rewrite, as a provider that lists
    // otherwise would (a share served by another system).
    std::function<void(FolderEntry& entry)> onEntry;
    // Called on the thread making it with the Windows path of every deletion and removal about to
    // be made, of an entry that may go; a false answer refuses it, as the platform would.
    std::function<bool(std::string_view path)> beforeRemoval;
    // How many worker threads may make its calls at once (workerThreadsAllowed). None until
    // set: every walk then runs on the test's own thread and pumps at every entry, where a test
    // acts in the middle of a walk.
    void allowWorkerThreads(unsigned threads = kAnyNumberOfThreads) { workerThreadsAllowed_ = threads; }

    // --- FileSystem, with the results Windows gives ---
    std::string fullPath(std::string_view path) override;
    // The host's device and inode of the folder the path names, links followed.
    std::optional<FolderIdentity> folderIdentity(std::string_view path) override;
    bool folderExists(std::string_view path) override;
    bool fileExists(std::string_view path) override;
    std::unique_ptr<OpenFolder> openFolder(std::string_view folder) override;
    std::vector<std::string> protectedFolders() override { return protected_; }
    unsigned workerThreadsAllowed() override { return workerThreadsAllowed_; }

    // The bytes of a file; nothing when it is missing or a folder.
    std::optional<std::string> readFile(std::string_view path) const;

private:
    class Folder;
    friend class Folder;
    void noteListing(std::string_view folder);
    bool mayRemove(std::string_view path) const;
    std::string requireHostPath(std::string_view windowsPath) const;
    // The host path as the Windows path spells it, counting relative paths (empty for them).
    std::string asGiven(std::string_view windowsPath) const;
    std::optional<OnDisk> entryAt(std::string_view windowsPath) const;      // nothing for a relative path
    std::optional<Followed> followed(std::string_view windowsPath) const;   // nothing where nothing is
    void noteRemoved(std::string_view path, const std::string& host);
    // fullPath's naming: a path below a share alias keeps the share's spelling; any other entry
    // is named by the real host path it resolves to, empty outside every drive.
    bool reachedThroughShare(const std::string& normal) const;
    std::string windowsNameOf(const std::string& realHost) const;

    std::string root_;
    std::string realRoot_;  // root_ with every host link in it resolved
    bool ownsRoot_ = true;
    std::map<std::string, std::uint32_t> attributes_;  // by host path
    std::set<std::string> failDelete_;                  // host paths
    std::set<std::string> failRemove_;                  // host paths
    std::set<std::string> failList_;                    // host paths
    std::vector<std::string> removed_;
    bool pretending_ = false;
    bool recording_ = true;
    std::vector<std::string> shareAliases_;  // folded normal form, "\\localhost\c$"
    std::vector<std::string> protected_;
    unsigned workerThreadsAllowed_ = 0;
    std::mutex onListCalls_;
    mutable std::atomic<std::int64_t> relativePaths_ = 0;  // measurements list on several threads
};

}  // namespace sorvex::test
