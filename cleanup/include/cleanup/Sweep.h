#pragma once
// Sweeping: the one walk that plans or carries out a sweep of category folders, with the names it
// spares, what it left undone and the line a window tells of it.

#include "cleanup/FolderWalk.h"
#include "cleanup/Measure.h"
#include "cleanup/WalkThreads.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sorvex {

// Bare names a sweep spares at every depth, compared byte for byte: `files` for file entries,
// `folders` for folder entries. Each sweep is given its own; none outlives it.
struct KeepRules {
    std::vector<std::string> files;
    std::vector<std::string> folders;

    static KeepRules Named(std::span<const std::string_view> files, std::span<const std::string_view> folders = {});
    bool spares(const FolderEntry& entry) const;
};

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
    Refused,    // a folder emptied whose removal the platform refused (in use, read-only): it stays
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
// each entry as it decides, recording what went. Each sweep runs where the walk runs
// (WalkThreads.h): on the calling thread, pumping at every entry, or on the run's worker while
// the calling thread handles its messages. Every folder a run is given is one sweep of its own:
// the first refused deletion stops that one only.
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
    // Where the walk lets the windows have their say, at every entry.
    void checkpoint() { workers_.checkpoint(); }
    // One sweep, where the walk runs; false when stopped before it began.
    bool sweep(const std::function<bool()>& work);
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
    WalkWorkers workers_;  // one worker or none: a sweep deletes in its plan's order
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

}  // namespace sorvex
