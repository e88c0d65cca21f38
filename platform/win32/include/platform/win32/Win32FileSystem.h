#pragma once
// The file system on the real system: every path absolute and, when long, verbatim (LongPath.h).

#include "platform/FileSystem.h"
#include "platform/win32/Win32Folder.h"

namespace sorvex {

class Win32FileSystem : public virtual FileSystem {
public:
    bool folderExists(std::string_view path) override;
    bool fileExists(std::string_view path) override;
    std::unique_ptr<OpenFolder> openFolder(std::string_view folder) override;
    std::string fullPath(std::string_view path) override;
    std::vector<std::string> protectedFolders() override;
    std::optional<FolderIdentity> folderIdentity(std::string_view path) override;
    // The file system's calls allow any number of threads.
    unsigned workerThreadsAllowed() override { return kAnyNumberOfThreads; }
    // Lists every folder opened from now on through the basic listing class, as on a file system
    // that offers no file IDs in its listings.
    void listWithoutFileIds() { listsFileIds_ = false; }

private:
    bool underWine_ = RunsUnderWine();
    bool listsFileIds_ = true;
};

}  // namespace sorvex
