#pragma once
// A file system whose every call is made on a worker thread while the calling thread pumps: what
// a sweep calls through when single calls of its provider may stall.

#include "cleanup/PumpingWorker.h"
#include "platform/FileSystem.h"

namespace sorvex {

class OffThreadFiles final : public FileSystem {
public:
    OffThreadFiles(FileSystem& files, MessagePump& pump) : files_(files), worker_(pump) {}

    bool folderExists(std::string_view path) override;
    bool fileExists(std::string_view path) override;
    std::unique_ptr<FolderListing> listFolder(std::string_view folder) override;
    bool deleteFile(std::string_view path) override;
    bool removeFolder(std::string_view path) override;
    std::string fullPath(std::string_view path) override;
    std::vector<std::string> protectedFolders() override;
    std::optional<FolderIdentity> folderIdentity(std::string_view path) override;
    // One call at a time, on the one worker.
    unsigned measuringThreads() override { return 1; }

private:
    FileSystem& files_;
    PumpingWorker worker_;
};

}  // namespace sorvex
