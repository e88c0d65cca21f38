#include "cleanup/Measure.h"

#include "cleanup/WalkPlaces.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sorvex {

using walk::IsDotEntry;

namespace {

// A folder a measurement is yet to list: the top folder by its resolved name, or a subfolder by
// its name in the open folder that listed it, opened when its turn comes.
struct Pending {
    std::shared_ptr<OpenFolder> parent;  // null for the top folder
    std::string name;
};

std::unique_ptr<OpenFolder> OpenToTally(FileSystem& sys, const Pending& folder) {
    if (!folder.parent) return walk::OpenTop(sys, folder.name);
    OpenedChild child = walk::Enter(*folder.parent, folder.name);
    return child.found == OpenedChild::Found::Folder ? std::move(child.folder) : nullptr;
}

// Lists one folder: adds its files to the figures and hands on the subfolders to enter, once the
// listing is read to its end (its entries are then opened side by side). `onEntry` runs after
// every entry.
template <typename OnEntry>
void TallyFolder(FileSystem& sys, const Pending& folder, FolderFigures& figures, std::vector<Pending>& subfolders,
                 OnEntry onEntry) {
    const std::shared_ptr<OpenFolder> open = OpenToTally(sys, folder);
    if (!open) return;
    FolderEntry entry;
    while (open->next(entry)) {
        if (IsDotEntry(entry.name) || entry.isFolderLink()) {
            // adds nothing
        } else if (entry.isFolder()) {
            subfolders.push_back({open, std::move(entry.name)});
        } else {
            ++figures.files;
            figures.bytes += static_cast<std::int64_t>(entry.size);
        }
        onEntry();
    }
}

}  // namespace

FolderFigures MeasureFolder(const FolderWalk& walk, std::string_view folder) {
    auto top = walk::TopName(walk.files, folder);
    if (!top) return {};
    WalkWorkers workers(walk.pump, walk.workers());
    // Each folder adds its figures once it is read to its end, from whichever thread listed it.
    std::atomic<std::int32_t> files = 0;
    std::atomic<std::int64_t> bytes = 0;
    const std::function<void(const Pending&)> tally = [&](const Pending& pending) {
        FolderFigures figures;
        std::vector<Pending> subfolders;
        TallyFolder(walk.files, pending, figures, subfolders, [&workers] { workers.checkpoint(); });
        files += figures.files;
        bytes += figures.bytes;
        for (Pending& subfolder : subfolders)
            workers.add([&tally, subfolder = std::move(subfolder)] { tally(subfolder); });
    };
    workers.run([&tally, first = Pending{nullptr, std::move(*top)}] { tally(first); });
    return {files.load(), bytes.load()};
}

}  // namespace sorvex
