#include "cleanup/Measure.h"

#include "cleanup/WalkPlaces.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
// listing is read to its end. `onEntry` runs after every entry.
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

// On the calling thread, pumping at every entry.
FolderFigures TallyHere(const FolderWalk& walk, Pending top) {
    FolderFigures figures;
    std::vector<Pending> pending{std::move(top)};
    while (!pending.empty()) {
        Pending folder = std::move(pending.back());
        pending.pop_back();
        TallyFolder(walk.files, folder, figures, pending, [&walk] { walk.pump.processMessages(); });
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
FolderFigures TallyOnWorkers(const FolderWalk& walk, Pending top, unsigned threads) {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Pending> pending{std::move(top)};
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
                TallyFolder(walk.files, folder, figures, found, [] {});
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

}  // namespace

FolderFigures MeasureFolder(const FolderWalk& walk, std::string_view folder) {
    auto top = walk::TopName(walk.files, folder);
    if (!top) return {};
    Pending first{nullptr, std::move(*top)};
    const unsigned threads = walk.files.measuringThreads();
    return threads > 1 ? TallyOnWorkers(walk, std::move(first), threads) : TallyHere(walk, std::move(first));
}

}  // namespace sorvex
