#pragma once
// The Windows-services interface on the real system. Every text crosses to UTF-16 at the call and
// only the wide APIs are used.

#include "platform/Services.h"
#include "win32/MessageLoop.h"

#include <cstdint>
#include <functional>

struct HWND__;  // windows.h's window handle, named so this header needs no windows.h

namespace sorvex {

class Win32Services final : public Services {
public:
    // Gives the window handle of a form, which then owns the boxes and dialogs shown for it.
    using OwnerOf = std::function<HWND__*(const ui::Form&)>;
    // Without `ownerOf` the active window owns them.
    explicit Win32Services(OwnerOf ownerOf = {});

    std::unique_ptr<RegistryKey> openRegistryKey(RegistryRoot root, std::string_view path) override;
    std::string environment(std::string_view name) override;

    int iniInteger(std::string_view file, std::string_view section, std::string_view key, int fallback) override;
    std::string iniText(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view fallback) override;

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

    // The gated pump: the folder tools call it at every entry.
    void processMessages() override { pump_.pump(); }
    // How many calls of processMessages really pumped.
    std::uint64_t realPumps() const { return pump_.realPumps(); }

    std::vector<std::string> runningImages() override;

    MessageAnswer messageBox(const ui::Form& owner, std::string_view text, std::string_view caption,
                             MessageButtons buttons) override;
    void applicationMessageBox(std::string_view text, std::string_view caption) override;
    void shellOpen(const ui::Form& owner, std::string_view address) override;
    std::optional<std::string> browseForFolder(const ui::Form& owner, std::string_view prompt,
                                               std::string_view preselect) override;
    std::optional<std::string> openFile(const ui::Form& owner, std::string_view fileName) override;

    std::string executablePath() override;
    std::optional<FileVersion> fileVersion(std::string_view path) override;
    std::string loadString(unsigned id) override;
    // As the user set it in the regional settings, which may differ from the locale's own.
    std::string decimalSeparator() override;

private:
    OwnerOf ownerOf_;
    unsigned measuringThreads_ = ParallelMeasuringThreads();
    ui::win32::GatedPump pump_;
};

}  // namespace sorvex
