#include "cleanup/FolderTools.h"

#include "cleanup/WalkPlaces.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

namespace sorvex {

namespace {

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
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

// A name the platform resolved, in the form the walks compare: without the long-path prefix and a
// final backslash ("C:" for the root).
std::string Plain(std::string_view resolved) { return std::string(WithoutTrailingSlashes(WithoutLongPathPrefix(resolved))); }

// The platform's name for a path: absolute, normalised, links followed where the entry exists;
// empty when unresolvable.
std::string Resolved(FileSystem& sys, std::string_view path) { return Plain(sys.fullPath(path)); }

// The identity of a resolved folder, addressed exactly as resolved ("C:" as the root "\\?\C:\").
std::optional<FolderIdentity> IdentityOf(FileSystem& sys, std::string_view resolved) {
    return sys.folderIdentity(WithLongPathPrefix(resolved) + "\\");
}

// A resolved folder and every folder above it, up to its drive or share root.
void AddSelfAndAbove(std::string_view resolved, std::vector<std::string>& places) {
    while (!resolved.empty()) {
        const bool known = std::any_of(places.begin(), places.end(),
                                       [&](const std::string& p) { return SameTextIgnoringCase(p, resolved); });
        if (!known) places.emplace_back(resolved);
        const auto slash = resolved.find_last_of('\\');
        if (IsRootPath(resolved) || slash == std::string_view::npos) break;
        resolved = resolved.substr(0, slash);
    }
}

bool IsProtectedResolved(FileSystem& sys, std::string_view resolved) {
    if (resolved.empty() || IsRootPath(resolved)) return true;
    // A folder that holds a known folder is refused as well: emptying C:\Users empties the profile.
    const auto known = sys.protectedFolders();
    if (std::any_of(known.begin(), known.end(), [&](const std::string& k) { return IsSameOrAbove(resolved, k); }))
        return true;
    // The texts compare spellings; a spelling the platform does not resolve to the known name (an
    // administrative share such as \\localhost\C$\Windows, a link it reports as spelled) still
    // names the same folder, which the file system knows by its identity.
    const auto candidate = IdentityOf(sys, resolved);
    if (!candidate) return false;
    std::vector<std::string> places;
    for (const std::string& k : known) AddSelfAndAbove(Resolved(sys, k), places);
    return std::any_of(places.begin(), places.end(), [&](const std::string& p) { return IdentityOf(sys, p) == candidate; });
}

// A name that, appended to its folder's path, names that one entry of the folder: a listing on a
// share served by another system can give names Windows would read as a path.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string_view::npos;
}

using walk::OpenFolder;
using walk::Place;
using walk::Subfolder;

Place PlaceOf(const std::string& resolved) { return {WithLongPathPrefix(resolved) + "\\", resolved}; }

// A top folder, resolved from its text and opened by that name.
OpenFolder OpenTop(FileSystem& sys, Place top) {
    auto listing = sys.listFolder(top.path);
    return {std::move(top), std::move(listing)};
}

}  // namespace

namespace walk {

std::optional<Subfolder> Below(const Place& folder, const std::string& name) {
    if (!IsPlainName(name)) return std::nullopt;
    return Subfolder{folder.path + name + "\\", folder.resolved};
}

// Listed names are used as listed, so a plain folder always resolves below its parent; what does
// not was reached through a link or a name the platform rewrites, and lies elsewhere. The name is
// read from the open folder, so a folder swapped for a link after it was listed is caught too.
std::optional<OpenFolder> Open(FileSystem& sys, Subfolder subfolder) {
    auto listing = sys.listFolder(subfolder.path);
    // One that cannot be opened is named by its path, so a link is still told from a locked folder.
    const std::string resolved = listing ? Plain(listing->resolvedName())
                                         : Resolved(sys, WithoutTrailingSlashes(subfolder.path));
    if (resolved.size() <= subfolder.outer.size() + 1 || !IsSameOrAbove(subfolder.outer, resolved)) return std::nullopt;
    return OpenFolder{{std::move(subfolder.path), resolved}, std::move(listing)};
}

std::optional<OpenFolder> Enter(FileSystem& sys, const Place& folder, const std::string& name) {
    auto subfolder = Below(folder, name);
    if (!subfolder) return std::nullopt;
    return Open(sys, std::move(*subfolder));
}

std::optional<Place> TopPlace(FileSystem& sys, std::string_view folder) {
    if (!IsAbsolutePath(folder)) return std::nullopt;
    const std::string resolved = Resolved(sys, Trim(folder));
    if (resolved.empty()) return std::nullopt;
    return PlaceOf(resolved);
}

}  // namespace walk

namespace {

using walk::Enter;
using walk::TopPlace;

// A folder a measurement is yet to list: the top folder, resolved from its text, or a subfolder a
// listing gave, which is opened when its turn comes, so the folders waiting hold no open handle.
using Pending = std::variant<Place, Subfolder>;

// Its listing; nothing when it cannot be listed or lies elsewhere.
std::optional<OpenFolder> OpenToTally(FileSystem& sys, Pending folder) {
    if (Place* top = std::get_if<Place>(&folder)) return OpenTop(sys, std::move(*top));
    return walk::Open(sys, std::get<Subfolder>(std::move(folder)));
}

// Lists one folder: adds its files to the figures and hands on the subfolders to enter. `onEntry`
// runs after every entry.
template <typename OnEntry>
void TallyFolder(FileSystem& sys, Pending folder, FolderFigures& figures, std::vector<Pending>& subfolders,
                 OnEntry onEntry) {
    const auto open = OpenToTally(sys, std::move(folder));
    if (!open || !open->listing) return;
    FolderEntry entry;
    while (open->listing->next(entry)) {
        if (IsDotEntry(entry.name) || entry.isFolderLink()) {
            // adds nothing
        } else if (entry.isFolder()) {
            if (auto inner = walk::Below(open->place, entry.name)) subfolders.emplace_back(std::move(*inner));
        } else {
            ++figures.files;
            figures.bytes += static_cast<std::int64_t>(entry.size);
        }
        onEntry();
    }
}

// On the calling thread, pumping at every entry.
FolderFigures TallyHere(const FolderWalk& walk, const Place& top) {
    FolderFigures figures;
    std::vector<Pending> pending{top};
    while (!pending.empty()) {
        Pending folder = std::move(pending.back());
        pending.pop_back();
        TallyFolder(walk.files, std::move(folder), figures, pending, [&walk] { walk.pump.processMessages(); });
    }
    return figures;
}

// Tells the workers to stop when destroyed, before they are joined, however the calling thread
// leaves: a worker still waiting for folders would never be joined.
struct WorkersReleased {
    std::mutex& lock;
    std::condition_variable& changed;
    bool& stopping;
    ~WorkersReleased() {
        const std::lock_guard held(lock);
        stopping = true;
        changed.notify_all();
    }
};

// On `threads` workers that take folders as they are found, while the calling thread, the one
// the windows live on, keeps pumping until the last folder is read.
FolderFigures TallyOnWorkers(const FolderWalk& walk, const Place& top, unsigned threads) {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Pending> pending{top};
    unsigned listing = 0;  // folders taken and not handed back yet
    FolderFigures total;
    std::exception_ptr failure;
    bool stopping = false;  // the calling thread leaves early: a pump or a thread start threw
    const auto finished = [&] { return (pending.empty() && listing == 0) || failure || stopping; };

    const auto work = [&] {
        std::unique_lock held(lock);
        for (;;) {
            changed.wait(held, [&] { return !pending.empty() || finished(); });
            if (finished()) return;
            Pending folder = std::move(pending.back());
            pending.pop_back();
            ++listing;
            held.unlock();
            FolderFigures figures;
            std::vector<Pending> found;
            std::exception_ptr error;
            try {
                TallyFolder(walk.files, std::move(folder), figures, found, [] {});
            } catch (...) {
                error = std::current_exception();
            }
            held.lock();
            --listing;
            if (error && !failure) failure = error;
            total.files += figures.files;
            total.bytes += figures.bytes;
            for (Pending& inner : found) pending.push_back(std::move(inner));
            changed.notify_all();
        }
    };
    {
        std::vector<std::jthread> workers;
        const WorkersReleased released{lock, changed, stopping};
        for (unsigned i = 0; i < threads; ++i) workers.emplace_back(work);
        std::unique_lock held(lock);
        while (!finished()) {
            held.unlock();
            walk.pump.processMessages();
            held.lock();
            changed.wait_for(held, std::chrono::milliseconds(5), finished);
        }
    }
    if (failure) std::rethrow_exception(failure);
    return total;
}

// How a folder's sweep ended. Standing: it stays because it holds what is spared on purpose (a
// kept entry, or one skipped as unsafe), which is no failure; its parent stays with it.
enum class Outcome { Done, Standing, Failed };

// The plain form of a path a walk addresses, for the plan's lists.
std::string Shown(std::string_view path) { return WithoutLongPathPrefix(WithoutTrailingSlashes(path)); }

}  // namespace

// The walk of one folder given to a run, with the keep rules and category of that sweep.
struct SweepRun::Walk {
    SweepRun& run;
    const KeepRules& keep;
    int category;

    FileSystem& files() const { return run.walk_.files; }

    Outcome refused() const {
        ++run.report_.undeleted;
        return Outcome::Failed;
    }
    Outcome standing(std::string path, KeptBecause reason) const {
        if (reason != KeptBecause::KeptName) ++run.report_.unsafeFolders;
        run.keep(std::move(path), reason, category);
        return Outcome::Standing;
    }
    // What a planning run takes as done: the walk goes on exactly as the deleting run's would.
    bool deleted(const std::string& path) const { return !run.deletes() || files().deleteFile(path); }
    bool removed(std::string_view path) const { return !run.deletes() || files().removeFolder(path); }

    Outcome entry(const Place& folder, const FolderEntry& entry) const {
        const std::string path = folder.path + entry.name;
        if (keep.spares(entry)) {
            run.keep(Shown(path), KeptBecause::KeptName, category);
            return Outcome::Standing;
        }
        if (entry.isFolderLink()) {
            // The link goes; whatever it points at stays.
            if (!IsPlainName(entry.name) || !removed(path)) return refused();
            run.keep(Shown(path), KeptBecause::FolderLink, category);
            return Outcome::Done;
        }
        if (entry.isFolder()) {
            if (auto inner = Enter(files(), folder, entry.name)) return this->folder(std::move(*inner), true);
            return standing(Shown(path), KeptBecause::Unsafe);
        }
        if (!IsPlainName(entry.name)) return standing(Shown(path), KeptBecause::Unsafe);
        if (!deleted(path)) return refused();
        run.plan_.files.push_back({Shown(path), entry.size, category});
        return Outcome::Done;
    }

    Outcome folder(OpenFolder open, bool remove) const {
        const Place& place = open.place;
        // A folder that is there but cannot be listed (another program holds it open without
        // sharing) keeps whatever it holds, which must not pass for an emptied folder. One gone
        // meanwhile is.
        if (!open.listing) {
            if (!files().folderExists(place.path)) return Outcome::Done;
            run.keep(Shown(place.path), KeptBecause::Unlisted, category);
            return refused();
        }
        run.checkpoint();
        bool standing = false;
        FolderEntry listed;
        bool more = open.listing->next(listed);
        while (more) {
            if (!IsDotEntry(listed.name)) {
                const Outcome outcome = entry(place, listed);
                if (outcome == Outcome::Failed) return outcome;
                standing = standing || outcome == Outcome::Standing;
            }
            more = open.listing->next(listed);
            run.checkpoint();
        }
        open.listing.reset();  // closed before the folder itself goes
        if (standing) return Outcome::Standing;
        if (!remove) return Outcome::Done;
        const std::string_view own = std::string_view(place.path).substr(0, place.path.size() - 1);
        return removed(own) ? Outcome::Done : refused();
    }
};

SweepRun::SweepRun(const FolderWalk& walk, Mode mode)
    : walk_(walk),
      worker_(walk.files.callsMayStall() ? std::make_unique<PumpingWorker>(walk.pump) : nullptr),
      mode_(mode) {}

void SweepRun::checkpoint() {
    if (worker_) worker_->checkpoint();
    else walk_.pump.processMessages();
}

bool SweepRun::clearFolder(std::string_view folder, bool remove, const KeepRules& keep, int category) {
    return onWorker([&] { return sweepFolder(folder, remove, keep, category); });
}

bool SweepRun::clearFolderBelow(std::string_view base, std::string_view relative, bool remove, const KeepRules& keep,
                                int category) {
    return onWorker([&] { return sweepFolderBelow(base, relative, remove, keep, category); });
}

bool SweepRun::deleteFile(std::string_view folder, std::string_view name, int category) {
    return onWorker([&] { return sweepFile(folder, name, category); });
}

void SweepRun::keep(std::string path, KeptBecause reason, int category) {
    plan_.kept.push_back({std::move(path), reason, category});
}

// Sweeps a resolved folder, refusing a protected one; a missing folder is left as it is.
bool SweepRun::clearResolved(const std::string& resolved, bool remove, const KeepRules& keep, int category) {
    FileSystem& files = walk_.files;
    const Place top = PlaceOf(resolved);
    if (!resolved.empty() && !files.folderExists(top.path)) return true;
    if (IsProtectedResolved(files, resolved)) {
        ++report_.unsafeFolders;
        this->keep(resolved, KeptBecause::Protected, category);
        return false;
    }
    return Walk{*this, keep, category}.folder(OpenTop(files, top), remove) != Outcome::Failed;
}

bool SweepRun::sweepFolder(std::string_view folder, bool remove, const KeepRules& keep, int category) {
    FileSystem& files = walk_.files;
    // Refused before the existence test, which would already resolve it against the working folder.
    if (!folder.empty() && !IsAbsolutePath(folder)) {
        ++report_.unsafeFolders;
        this->keep(std::string(folder), KeptBecause::Unsafe, category);
        return false;
    }
    if (!files.folderExists(folder)) return true;
    return clearResolved(Resolved(files, Trim(folder)), remove, keep, category);
}

bool SweepRun::sweepFolderBelow(std::string_view base, std::string_view relative, bool remove, const KeepRules& keep,
                                int category) {
    FileSystem& files = walk_.files;
    if (!IsAbsolutePath(base)) {
        ++report_.unsafeFolders;
        this->keep(std::string(base), KeptBecause::Unsafe, category);
        return false;
    }
    // The base may be a link the user made to move the product: it is resolved once. Each folder
    // below it must then resolve to its own name: one that resolves elsewhere is a link.
    std::string place = Resolved(files, Trim(base));
    while (!place.empty() && !relative.empty()) {
        const std::size_t end = std::min(relative.find('\\'), relative.size());
        const std::string_view name = relative.substr(0, end);
        relative.remove_prefix(std::min(end + 1, relative.size()));
        if (name.empty()) continue;
        std::string expected = place + "\\" + std::string(name);
        std::string found = Resolved(files, WithLongPathPrefix(expected));
        if (!SameTextIgnoringCase(found, expected)) {
            ++report_.unsafeFolders;
            this->keep(std::move(expected), KeptBecause::FolderLink, category);
            return false;
        }
        place = std::move(found);
    }
    return clearResolved(place, remove, keep, category);
}

bool SweepRun::sweepFile(std::string_view folder, std::string_view name, int category) {
    FileSystem& files = walk_.files;
    const auto top = TopPlace(files, folder);
    if (!top) return true;
    const auto listing = files.listFolder(top->path);
    if (!listing) return true;
    FolderEntry entry;
    while (listing->next(entry)) {
        if (entry.isFolder() || !SameTextIgnoringCase(entry.name, name)) continue;
        const std::string path = top->path + entry.name;
        if (deletes() && !files.deleteFile(path)) {
            ++report_.undeleted;
            return false;
        }
        plan_.files.push_back({Shown(path), entry.size, category});
        return true;
    }
    return true;
}

KeepRules KeepRules::Named(std::span<const std::string_view> files, std::span<const std::string_view> folders) {
    return {{files.begin(), files.end()}, {folders.begin(), folders.end()}};
}

bool KeepRules::spares(const FolderEntry& entry) const { return Contains(entry.isFolder() ? folders : files, entry.name); }

bool IsProtectedFolder(FileSystem& sys, std::string_view folder) { return IsProtectedResolved(sys, Resolved(sys, folder)); }

bool IsWithinFolder(FileSystem& sys, std::string_view folder, std::string_view outer) {
    const std::string inner = Resolved(sys, folder);
    const std::string resolvedOuter = Resolved(sys, outer);
    return !inner.empty() && !resolvedOuter.empty() && IsSameOrAbove(resolvedOuter, inner);
}

FolderFigures MeasureFolder(const FolderWalk& walk, std::string_view folder) {
    const auto top = TopPlace(walk.files, folder);
    if (!top) return {};
    const unsigned threads = walk.files.measuringThreads();
    return threads > 1 ? TallyOnWorkers(walk, *top, threads) : TallyHere(walk, *top);
}

std::int32_t CountFiles(const FolderWalk& walk, std::string_view folder) { return MeasureFolder(walk, folder).files; }

std::int64_t GetFolderSize(const FolderWalk& walk, std::string_view folder) { return MeasureFolder(walk, folder).bytes; }

std::string SweepReportLine(const SweepReport& report) {
    return "跳过了 " + std::to_string(report.unsafeFolders) + " 个不安全的文件夹，有 " + std::to_string(report.undeleted) +
           " 个文件或文件夹无法删除（正在使用或只读）。";
}

// A run of its own, whose record of what went nobody reads: the caller wants the sweep alone.
bool ClearFolder(const FolderWalk& walk, std::string_view folder, bool remove, const KeepRules& keep,
                 SweepReport& report) {
    SweepRun run(walk, SweepRun::Mode::Deleting);
    const bool cleared = run.clearFolder(folder, remove, keep, 0);
    report += run.report();
    return cleared;
}

bool ClearFolderBelow(const FolderWalk& walk, std::string_view base, std::string_view relative, bool remove,
                      const KeepRules& keep, SweepReport& report) {
    SweepRun run(walk, SweepRun::Mode::Deleting);
    const bool cleared = run.clearFolderBelow(base, relative, remove, keep, 0);
    report += run.report();
    return cleared;
}

bool BrowseForFolder(FileSystem& files, Prompts& prompts, std::string_view prompt, std::string& folder,
                     WindowOwner owner) {
    if (!files.folderExists(folder)) folder.clear();
    const auto chosen = prompts.browseForFolder(owner, prompt, folder);
    if (!chosen) return false;
    folder = *chosen;
    return true;
}

std::string GetFileVersionText(Module& module, std::string_view fileName, bool full) {
    const auto version = module.fileVersion(fileName);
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
