#pragma once
// The file-system routines every cleaner uses: path helpers, recursive count and size, the sweeper
// with its keep lists, the folder picker and the version text. They report by their result only:
// no message, no exception, no log.

#include "base/PathText.h"
#include "cleanup/PumpingWorker.h"
#include "platform/FileSystem.h"
#include "platform/MessagePump.h"
#include "platform/Module.h"
#include "platform/Prompts.h"

#include <atomic>
#include <concepts>
#include <map>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sorvex {

// What a walk uses: the file system it lists and deletes through, and the pump it keeps the
// windows answering with at every entry; taken from a provider of each or of both.
struct FolderWalk {
    FileSystem& files;
    MessagePump& pump;

    FolderWalk(FileSystem& fileSystem, MessagePump& messagePump) : files(fileSystem), pump(messagePump) {}
    // Not explicit: a window hands its services as they are.
    template <typename Provider>
        requires std::derived_from<Provider, FileSystem> && std::derived_from<Provider, MessagePump>
    FolderWalk(Provider& provider) : files(provider), pump(provider) {}
};

// Bare names a sweep spares at every depth, compared byte for byte: `files` for file entries,
// `folders` for folder entries. Each sweep is given its own; none outlives it.
struct KeepRules {
    std::vector<std::string> files;
    std::vector<std::string> folders;

    static KeepRules Named(std::span<const std::string_view> files, std::span<const std::string_view> folders = {});
    bool spares(const FolderEntry& entry) const;
};

// A drive or share root, one of the system's known folders or a folder holding one
// (case-insensitively, by the names the platform resolves).
bool IsProtectedFolder(FileSystem& files, std::string_view folder);

// True when `folder` is `outer` or lies below it, by the names the platform resolves, compared
// without letter case on folder boundaries: C:\QQ\Users lies within c:\qq, C:\QQ数据 does not.
bool IsWithinFolder(FileSystem& files, std::string_view folder, std::string_view outer);

// What lies below a folder at any depth, taken from one walk: the windows show both figures of a
// phase, and listing a cache of a hundred thousand files twice costs twice the wait.
struct FolderFigures {
    std::int32_t files = 0;
    std::int64_t bytes = 0;  // 64-bit: caches hold videos of several GiB
};

// Files and bytes below the folder; folder links are not entered. Zeros for a missing folder.
FolderFigures MeasureFolder(const FolderWalk& walk, std::string_view folder);

// The file count alone, from the same walk.
std::int32_t CountFiles(const FolderWalk& walk, std::string_view folder);

// The byte total alone, from the same walk.
std::int64_t GetFolderSize(const FolderWalk& walk, std::string_view folder);

// What a sweep left undone that its figures do not tell, for the window to say.
struct SweepReport {
    // Folders refused or not entered: a drive root, a known folder, a folder reached through a
    // link or that the platform resolves outside the folder being swept.
    std::int32_t unsafeFolders = 0;
    // Links the platform could only follow, not remove as links: left standing, targets untouched.
    std::int32_t linksLeft = 0;
    // Files and folders the platform refused to delete (in use, read-only), and deletions it
    // reported but did not make; each stopped its sweep.
    std::int32_t undeleted = 0;
    // Folders emptied that could not be removed because something appeared in them meanwhile.
    std::int32_t refilled = 0;

    bool anything() const { return unsafeFolders != 0 || linksLeft != 0 || undeleted != 0 || refilled != 0; }
    SweepReport& operator+=(const SweepReport& other) {
        unsafeFolders += other.unsafeFolders;
        linksLeft += other.linksLeft;
        undeleted += other.undeleted;
        refilled += other.refilled;
        return *this;
    }
};

// The line a window adds to its figures when a sweep skipped or could not delete something: each
// thing that happened with its count and reason, nothing that did not; empty when nothing did.
std::string SweepReportLine(const SweepReport& report);

// Why a sweep leaves something where it is.
enum class KeptBecause {
    KeptName,   // the keep rules name it
    FolderLink, // a link not followed: what lies behind it stays (a listed link itself goes)
    Link,       // a link the platform can only follow, not remove as a link: it stays, with its target
    Protected,  // a drive or share root, a known folder of the system, or a folder holding one
    Unsafe,     // relative, resolved outside the folder holding it, or a name that reads as a path
    Unlisted,   // there but it cannot be listed: the sweep of its category folder stops at it
};

// A file a sweep deletes, with the category it goes with (the caller's number for it).
struct PlannedFile {
    std::string path;
    std::uint64_t bytes = 0;
    int category = 0;
};

struct KeptEntry {
    std::string path;
    KeptBecause reason = KeptBecause::KeptName;
    int category = 0;
};

// Files in the order a sweep deletes them, and what it leaves and why. Paths are plain absolute
// paths, without the long-path prefix.
struct SweepPlan {
    std::vector<PlannedFile> files;  // only for a run that records files
    std::vector<KeptEntry> kept;
    std::map<int, FolderFigures> totals;  // by category: the files and bytes of `files`, always kept
};

// One walk decides what a sweep deletes, so what is previewed, reported and swept cannot differ. A
// planning run walks and records, changing nothing; a deleting run walks the same way and deletes
// each entry as it decides, recording what went. Both pump at every entry; through a provider
// whose calls may stall, each sweep runs on a worker thread instead while the calling thread
// pumps, and stops at every entry while a message is being handled, so a dialog opened during a
// run holds it as a pump at every entry would. Every folder a run is given is one sweep of its
// own: the first refused deletion stops that one only.
class SweepRun {
public:
    enum class Mode { Planning, Deleting };
    // What the plan keeps of each file: its path and size (a preview, a report that lists them), or
    // only the totals per category (a window's run, which shows figures: a cache of a million files
    // would otherwise be held in memory for nothing).
    enum class Record { Files, Totals };
    SweepRun(const FolderWalk& walk, Mode mode, Record record = Record::Files);
    ~SweepRun();
    SweepRun(const SweepRun&) = delete;
    SweepRun& operator=(const SweepRun&) = delete;

    const FolderWalk& walk() const { return walk_; }
    // What the calls so far planned, or for a deleting run, what they deleted.
    const SweepPlan& plan() const { return plan_; }
    const SweepReport& report() const { return report_; }

    // From any thread (a console's Ctrl-C): the sweep going on stops at its next entry and every
    // later call gives false at once; what went before stays in the plan.
    void stopAtNextEntry() { stop_.store(true, std::memory_order_relaxed); }
    bool stopped() const { return stop_.load(std::memory_order_relaxed); }

    // The rules of ClearFolder and ClearFolderBelow; false when the sweep was refused or stopped.
    bool clearFolder(std::string_view folder, bool remove, const KeepRules& keep, int category);
    bool clearFolderBelow(std::string_view base, std::string_view relative, bool remove, const KeepRules& keep,
                          int category);
    // The file `name` directly in `folder`, when it is there; its name compares without letter case,
    // as Windows looks it up.
    bool deleteFile(std::string_view folder, std::string_view name, int category);

private:
    struct Walk;
    struct Top;
    bool deletes() const { return mode_ == Mode::Deleting; }
    bool stopping() const { return stopped(); }
    // Where the walk lets the windows have their say: a pump, or on the worker a wait while the
    // calling thread handles a message.
    void checkpoint();
    template <typename Sweep>
    bool onWorker(const Sweep& sweep) {
        if (stopped()) return false;
        return worker_ ? worker_->run(sweep) : sweep();
    }
    bool sweepFolder(std::string_view folder, bool remove, const KeepRules& keep, int category);
    bool sweepFolderBelow(std::string_view base, std::string_view relative, bool remove, const KeepRules& keep,
                          int category);
    bool sweepFile(std::string_view folder, std::string_view name, int category);
    std::variant<bool, Top> openResolved(const std::string& resolved, int category);
    std::variant<bool, Top> descend(Top top, int category);
    bool sweepTop(Top top, std::string_view expected, bool remove, const KeepRules& keep, int category);
    void keep(std::string path, KeptBecause reason, int category);
    void recordFile(std::string path, std::uint64_t bytes, int category);
    bool refuse(std::string path, KeptBecause reason, int category);
    bool unlisted(std::string path, int category);

    FolderWalk walk_;
    std::unique_ptr<PumpingWorker> worker_;  // for a provider whose calls may stall
    Mode mode_;
    Record record_;
    std::atomic<bool> stop_ = false;
    SweepPlan plan_;
    SweepReport report_;
};

// Deletes every file and removes every subfolder below the folder, sparing what `keep` names, and
// removes the folder itself when asked and nothing spared stands in it. The folder text is trimmed
// and resolved once (it may be a link the user made); every entry below is addressed by its
// exact listed name and entered only when the platform resolves it below the folder holding it.
// The first refused deletion stops the whole sweep where it stands and gives false. A protected
// folder is refused (false, nothing touched); a missing one gives true. `report` is added to.
bool ClearFolder(const FolderWalk& walk, std::string_view folder, bool remove, const KeepRules& keep,
                 SweepReport& report);
inline bool ClearFolder(const FolderWalk& walk, std::string_view folder, bool remove, const KeepRules& keep = {}) {
    SweepReport report;
    return ClearFolder(walk, folder, remove, keep, report);
}

// ClearFolder of the folder `relative` ("Tencent\Logs") below a product's `base` folder (read
// from the registry or settings, and resolved once). No folder from the base down to the one
// swept may be a link: such a category is refused and reported, touching nothing.
bool ClearFolderBelow(const FolderWalk& walk, std::string_view base, std::string_view relative, bool remove,
                      const KeepRules& keep, SweepReport& report);

// Shows the folder-browse dialog. `folder` is emptied first when it names no existing folder,
// otherwise it is pre-selected; it receives the chosen folder. True when one was chosen.
bool BrowseForFolder(FileSystem& files, Prompts& prompts, std::string_view prompt, std::string& folder,
                     WindowOwner owner);

// "major.minor.release.build" (full) or "major.minor.release"; empty without a version block.
std::string GetFileVersionText(Module& module, std::string_view fileName, bool full);

}  // namespace sorvex
