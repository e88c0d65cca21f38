#pragma once
// The file system on the real system: every path absolute and, when long, verbatim (LongPath.h).

#include "platform/FileSystem.h"

namespace sorvex {

class Win32FileSystem : public virtual FileSystem {
public:
    bool folderExists(std::string_view path) override;
    bool fileExists(std::string_view path) override;
    std::unique_ptr<FolderListing> listFolder(std::string_view folder) override;
    bool deleteFile(std::string_view path) override;
    bool removeFolder(std::string_view path) override;
    std::string fullPath(std::string_view path) override;
    std::vector<std::string> protectedFolders() override;
    std::optional<FolderIdentity> folderIdentity(std::string_view path) override;
    // The file system's calls allow any number of threads.
    unsigned measuringThreads() override { return measuringThreads_; }
    void setMeasuringThreads(unsigned threads) { measuringThreads_ = threads; }
    // A call waits on the disk or the network as long as they take.
    bool callsMayStall() override { return true; }

private:
    unsigned measuringThreads_ = ParallelMeasuringThreads();
};

}  // namespace sorvex
