/*
 * Forwards each file-system call to a worker thread, so the calling thread can handle window
 * messages while a slow drive answers. The caller still waits for the result, and an exception
 * from the work is rethrown to it. Folder listings are wrapped so that later reads take the same
 * route.
 */
#include "cleanup/OffThreadFiles.h"

namespace sorvex {

namespace {

// Each next entry and the folder's name are asked for on the worker too: reading a listing
// stalls as any other call does.
class OffThreadListing final : public FolderListing {
public:
    OffThreadListing(std::unique_ptr<FolderListing> listing, PumpingWorker& worker)
        : listing_(std::move(listing)), worker_(worker) {}
    bool next(FolderEntry& entry) override {
        // Capturing by reference works because the caller stays here until the worker has filled
        // `entry`.
        return worker_.run([&] { return listing_->next(entry); });
    }
    std::string resolvedName() override {
        return worker_.run([&] { return listing_->resolvedName(); });
    }

private:
    std::unique_ptr<FolderListing> listing_;
    // Borrowed, so the worker must outlive every listing handed out.
    PumpingWorker& worker_;
};

}  // namespace

bool OffThreadFiles::folderExists(std::string_view path) {
    return worker_.run([&] { return files_.folderExists(path); });
}

bool OffThreadFiles::fileExists(std::string_view path) {
    return worker_.run([&] { return files_.fileExists(path); });
}

std::unique_ptr<FolderListing> OffThreadFiles::listFolder(std::string_view folder) {
    auto listing = worker_.run([&] { return files_.listFolder(folder); });
    // Null passes through unwrapped: the caller can still test for it, and a wrapper's first read
    // would dereference it.
    if (!listing) return nullptr;
    return std::make_unique<OffThreadListing>(std::move(listing), worker_);
}

bool OffThreadFiles::deleteFile(std::string_view path) {
    return worker_.run([&] { return files_.deleteFile(path); });
}

bool OffThreadFiles::removeFolder(std::string_view path) {
    return worker_.run([&] { return files_.removeFolder(path); });
}

std::string OffThreadFiles::fullPath(std::string_view path) {
    return worker_.run([&] { return files_.fullPath(path); });
}

std::vector<std::string> OffThreadFiles::protectedFolders() {
    return worker_.run([&] { return files_.protectedFolders(); });
}

std::optional<FolderIdentity> OffThreadFiles::folderIdentity(std::string_view path) {
    return worker_.run([&] { return files_.folderIdentity(path); });
}

}  // namespace sorvex
