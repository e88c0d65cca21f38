#include "cleanup/Sweep.h"

#include "base/PathText.h"
#include "cleanup/ProtectedFolders.h"
#include "cleanup/WalkPlaces.h"

#include <algorithm>
#include <optional>
#include <variant>

namespace sorvex {

using walk::FolderText;
using walk::IsDotEntry;
using walk::IsPlainName;
using walk::IsProtectedResolved;
using walk::IsRootPath;
using walk::Plain;
using walk::Resolved;
using walk::SplitLast;

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// How a folder's sweep ended. Standing: it stays because it holds what is spared on purpose (a
// kept entry, one skipped as unsafe, a link left), which is no failure; its parent stays with it.
enum class Outcome { Done, Standing, Failed };

}  // namespace

// The walk of one folder given to a run, with the keep rules and category of that sweep. Every
// entry is reached through the open folder that listed it; the paths are only what the plan shows.
struct SweepRun::Walk {
    SweepRun& run;
    const KeepRules& keep;
    int category;

    Outcome refused() const {
        ++run.report_.undeleted;
        return Outcome::Failed;
    }
    Outcome standing(std::string path, KeptBecause reason) const {
        if (reason == KeptBecause::Link) ++run.report_.linksLeft;
        else if (reason != KeptBecause::KeptName) ++run.report_.unsafeFolders;
        run.keep(std::move(path), reason, category);
        return Outcome::Standing;
    }
    // What a planning run takes as done: the walk goes on exactly as the deleting run's would.
    Removal deleted(OpenFolder& folder, const std::string& name) const {
        return run.deletes() ? folder.deleteFile(name) : Removal::Done;
    }
    Removal removed(OpenFolder& folder, const std::string& name) const {
        return run.deletes() ? folder.removeFolder(name) : Removal::Done;
    }

    // A link goes as a link; whatever it points at stays.
    Outcome link(OpenFolder& folder, const std::string& name, std::string path) const {
        switch (removed(folder, name)) {
        case Removal::Done: run.keep(std::move(path), KeptBecause::FolderLink, category); return Outcome::Done;
        case Removal::LinkLeft: return standing(std::move(path), KeptBecause::Link);
        case Removal::Refused:
        case Removal::NotEmpty: break;
        }
        return refused();
    }

    // A subfolder: emptied through its own open folder, then removed from this one.
    Outcome subfolder(OpenFolder& folder, const std::string& name, std::string path) const {
        OpenedChild child = walk::Enter(folder, name);
        switch (child.found) {
        case OpenedChild::Found::Folder: break;
        case OpenedChild::Found::Gone: return Outcome::Done;
        // Listed as a plain folder and a link or a file when opened: swapped since, or listed so
        // by a share served by another system. Not entered, and left for what it is.
        case OpenedChild::Found::Link:
        case OpenedChild::Found::NotFolder: return standing(std::move(path), KeptBecause::Unsafe);
        case OpenedChild::Found::Locked:
            // There but not to be listed (another program holds it open without sharing): what it
            // holds must not pass for an emptied folder.
            run.keep(std::move(path), KeptBecause::Unlisted, category);
            return refused();
        }
        const Outcome inside = contents(*child.folder, path);
        child.folder.reset();  // closed before the folder itself goes
        if (inside != Outcome::Done) return inside;
        return emptied(folder, name, std::move(path));
    }

    // The removal of a folder this walk emptied, shown as `path`. Refused, it is kept as such: no
    // file of the plan stays behind to tell of it.
    Outcome emptied(OpenFolder& folder, const std::string& name, std::string path) const {
        switch (removed(folder, name)) {
        case Removal::Done: return Outcome::Done;
        case Removal::NotEmpty: ++run.report_.refilled; return Outcome::Failed;
        // Swapped for a link since it was opened, which the platform can only follow.
        case Removal::LinkLeft: ++run.report_.linksLeft; return Outcome::Standing;
        case Removal::Refused: break;
        }
        run.keep(std::move(path), KeptBecause::Refused, category);
        return refused();
    }

    Outcome entry(OpenFolder& folder, const std::string& shown, const FolderEntry& entry) const {
        std::string path = shown + "\\" + entry.name;
        if (keep.spares(entry)) {
            run.keep(std::move(path), KeptBecause::KeptName, category);
            return Outcome::Standing;
        }
        if (!IsPlainName(entry.name)) return standing(std::move(path), KeptBecause::Unsafe);
        if (entry.isFolderLink()) return link(folder, entry.name, std::move(path));
        if (entry.isFolder()) return subfolder(folder, entry.name, std::move(path));
        return file(folder, entry, std::move(path));
    }

    // A file listed in `folder`, shown as `path`.
    Outcome file(OpenFolder& folder, const FolderEntry& entry, std::string path) const {
        switch (deleted(folder, entry.name)) {
        case Removal::Done: run.recordFile(std::move(path), entry.size, category); return Outcome::Done;
        case Removal::LinkLeft: return standing(std::move(path), KeptBecause::Link);
        case Removal::Refused:
        case Removal::NotEmpty: break;
        }
        return refused();
    }

    // Every entry of an open folder, the folder itself left standing.
    Outcome contents(OpenFolder& folder, const std::string& shown) const {
        bool standing = false;
        FolderEntry listed;
        run.checkpoint();
        while (!run.stopped() && folder.next(listed)) {
            if (!IsDotEntry(listed.name)) {
                const Outcome outcome = entry(folder, shown, listed);
                if (outcome == Outcome::Failed) return outcome;
                standing = standing || outcome == Outcome::Standing;
            }
            run.checkpoint();
        }
        if (run.stopped()) return Outcome::Failed;
        return standing ? Outcome::Standing : Outcome::Done;
    }
};

// A category folder opened for its sweep, and the folder holding it, from which it is removed when
// that is asked for; the holder is null when it could not be opened (the folder then stays).
struct SweepRun::Top {
    std::unique_ptr<OpenFolder> holder;
    std::string name;
    std::unique_ptr<OpenFolder> folder;
    std::string shown;
};

SweepRun::SweepRun(const FolderWalk& walk, Mode mode, Record record)
    : walk_(walk),
      workers_(walk.pump, std::min(walk.workers(), 1u)),
      mode_(mode),
      record_(record) {}

SweepRun::~SweepRun() = default;

bool SweepRun::sweep(const std::function<bool()>& work) {
    if (stopped()) return false;
    bool done = false;
    workers_.run([&] { done = work(); });
    return done;
}

bool SweepRun::clearFolder(std::string_view folder, bool remove, const KeepRules& keep, int category) {
    return sweep([&] { return sweepFolder(folder, remove, keep, category); });
}

bool SweepRun::clearFolderBelow(std::string_view base, std::string_view relative, bool remove, const KeepRules& keep,
                                int category) {
    return sweep([&] { return sweepFolderBelow(base, relative, remove, keep, category); });
}

bool SweepRun::deleteFile(std::string_view folder, std::string_view name, int category) {
    return sweep([&] { return sweepFile(folder, name, category); });
}

void SweepRun::keep(std::string path, KeptBecause reason, int category) {
    plan_.kept.push_back({std::move(path), reason, category});
}

void SweepRun::recordFile(std::string path, std::uint64_t bytes, int category) {
    FolderFigures& figures = plan_.totals[category];
    ++figures.files;
    figures.bytes += static_cast<std::int64_t>(bytes);
    if (record_ == Record::Files) plan_.files.push_back({std::move(path), bytes, category});
}

bool SweepRun::refuse(std::string path, KeptBecause reason, int category) {
    ++report_.unsafeFolders;
    keep(std::move(path), reason, category);
    return false;
}

// There but not to be opened (another program holds it without sharing): the sweep stops at it.
bool SweepRun::unlisted(std::string path, int category) {
    ++report_.undeleted;
    keep(std::move(path), KeptBecause::Unlisted, category);
    return false;
}

// Judged on the folder opened, not on the text that reached it: a protected folder is refused, and
// one that no longer resolves to the name it was opened by was reached through a link put in its way.
bool SweepRun::sweepTop(Top top, std::string_view expected, bool remove, const KeepRules& keep, int category) {
    const std::string resolved = Plain(top.folder->resolvedName());
    if (IsProtectedResolved(walk_.files, resolved, top.folder->identity()))
        return refuse(resolved, KeptBecause::Protected, category);
    if (!SameTextIgnoringCase(resolved, expected)) return refuse(std::string(expected), KeptBecause::Unsafe, category);
    const Walk walk{*this, keep, category};
    const Outcome inside = walk.contents(*top.folder, top.shown);
    top.folder.reset();  // closed before the folder itself goes
    if (inside == Outcome::Failed) return false;
    if (inside == Outcome::Standing || !remove || !top.holder) return true;
    return walk.emptied(*top.holder, top.name, std::move(top.shown)) != Outcome::Failed;
}

// Opens a resolved folder from the folder holding it, so that it can be removed from there; by its
// own name when that one cannot be opened. Nothing when it is missing; false when refused.
std::variant<bool, SweepRun::Top> SweepRun::openResolved(const std::string& resolved, int category) {
    FileSystem& files = walk_.files;
    // A drive or share root has no folder holding it; it is refused anyway.
    if (IsRootPath(resolved)) return refuse(resolved, KeptBecause::Protected, category);
    const auto [holderName, name] = SplitLast(resolved);
    Top top{walk::OpenTop(files, holderName), std::string(name), nullptr, resolved};
    if (!top.holder) {
        top.folder = walk::OpenTop(files, resolved);
        if (top.folder) return top;
        return files.folderExists(FolderText(resolved)) ? unlisted(resolved, category) : true;
    }
    return descend(std::move(top), category);
}

// The folder `top.name` of `top.holder`, opened: refused when it is a link, true when it is missing.
std::variant<bool, SweepRun::Top> SweepRun::descend(Top top, int category) {
    OpenedChild child = walk::Enter(*top.holder, top.name);
    switch (child.found) {
    case OpenedChild::Found::Folder: top.folder = std::move(child.folder); return top;
    case OpenedChild::Found::Link: return refuse(top.shown, KeptBecause::FolderLink, category);
    case OpenedChild::Found::Gone:
    case OpenedChild::Found::NotFolder: return true;
    case OpenedChild::Found::Locked: break;
    }
    return unlisted(top.shown, category);
}

bool SweepRun::sweepFolder(std::string_view folder, bool remove, const KeepRules& keep, int category) {
    FileSystem& files = walk_.files;
    // Refused before the existence test, which would already resolve it against the working folder.
    if (!folder.empty() && !IsAbsolutePath(folder)) return refuse(std::string(folder), KeptBecause::Unsafe, category);
    if (!files.folderExists(folder)) return true;
    const std::string resolved = Resolved(files, Trim(folder));
    if (resolved.empty()) return refuse(std::string(folder), KeptBecause::Protected, category);
    auto opened = openResolved(resolved, category);
    if (const bool* ended = std::get_if<bool>(&opened)) return *ended;
    return sweepTop(std::get<Top>(std::move(opened)), resolved, remove, keep, category);
}

bool SweepRun::sweepFolderBelow(std::string_view base, std::string_view relative, bool remove, const KeepRules& keep,
                                int category) {
    FileSystem& files = walk_.files;
    if (!IsAbsolutePath(base)) return refuse(std::string(base), KeptBecause::Unsafe, category);
    // The base may be a link the user made to move the product: it is resolved once. Each folder
    // below it is opened from the one above, and none may be a link.
    const std::string place = Resolved(files, Trim(base));
    std::vector<std::string_view> names;
    for (std::string_view rest = relative; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\\'), rest.size());
        if (end > 0) names.push_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (place.empty() || names.empty()) return sweepFolder(base, remove, keep, category);
    Top top{walk::OpenTop(files, place), {}, nullptr, place};
    if (!top.holder) return files.folderExists(FolderText(place)) ? unlisted(place, category) : true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) top.holder = std::move(top.folder);
        top.name = std::string(names[i]);
        top.shown += "\\" + top.name;
        auto opened = descend(std::move(top), category);
        if (const bool* ended = std::get_if<bool>(&opened)) return *ended;
        top = std::get<Top>(std::move(opened));
    }
    const std::string expected = top.shown;
    return sweepTop(std::move(top), expected, remove, keep, category);
}

bool SweepRun::sweepFile(std::string_view folder, std::string_view name, int category) {
    const auto resolved = walk::TopName(walk_.files, folder);
    if (!resolved) return true;
    const auto open = walk::OpenTop(walk_.files, *resolved);
    if (!open) return true;
    const KeepRules none;
    const Walk walk{*this, none, category};
    FolderEntry entry;
    while (open->next(entry)) {
        if (entry.isFolder() || !SameTextIgnoringCase(entry.name, name)) continue;
        return walk.file(*open, entry, *resolved + "\\" + entry.name) != Outcome::Failed;
    }
    return true;
}

KeepRules KeepRules::Named(std::span<const std::string_view> files, std::span<const std::string_view> folders) {
    return {{files.begin(), files.end()}, {folders.begin(), folders.end()}};
}

bool KeepRules::spares(const FolderEntry& entry) const { return Contains(entry.isFolder() ? folders : files, entry.name); }

std::string SweepReportLine(const SweepReport& report) {
    // Only what happened, each with its own reason: a zero part would tell the user of a fault
    // that never was.
    const std::pair<std::int32_t, std::string_view> parts[] = {
        {report.unsafeFolders, "跳过了 {} 个不安全的文件夹"},
        {report.linksLeft, "留下了 {} 个链接（链接所指的内容未动）"},
        {report.undeleted, "有 {} 个文件或文件夹无法删除（正在使用或只读）"},
        {report.refilled, "有 {} 个文件夹在清理时又出现了文件，未删除"},
    };
    std::string line;
    for (const auto& [count, text] : parts) {
        if (count == 0) continue;
        if (!line.empty()) line += "，";
        const auto hole = text.find("{}");
        line.append(text.substr(0, hole)).append(std::to_string(count)).append(text.substr(hole + 2));
    }
    return line.empty() ? line : line + "。";
}

// A run of its own, whose record of what went nobody reads: the caller wants the sweep alone.
bool ClearFolder(const FolderWalk& walk, std::string_view folder, bool remove, const KeepRules& keep,
                 SweepReport& report) {
    SweepRun run(walk, SweepRun::Mode::Deleting, SweepRun::Record::Totals);
    const bool cleared = run.clearFolder(folder, remove, keep, 0);
    report += run.report();
    return cleared;
}

}  // namespace sorvex
