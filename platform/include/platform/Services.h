#pragma once
// Everything the program asks of Windows, as one interface. The Win32 provider (app/win32/) talks
// to the real system; the test provider (tests/support/) gives the same results on Linux, so the
// logic above this line is exercised natively. All texts are UTF-8; paths are Windows paths.

#include "platform/Processes.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ui {
class Form;
}

namespace sorvex {

enum class RegistryRoot { LocalMachine, CurrentUser };

// Attribute bits of a listed entry, with the values Windows gives them.
namespace attr {
inline constexpr std::uint32_t ReadOnly = 0x1;
inline constexpr std::uint32_t Hidden = 0x2;
inline constexpr std::uint32_t System = 0x4;
inline constexpr std::uint32_t Directory = 0x10;
inline constexpr std::uint32_t Archive = 0x20;
inline constexpr std::uint32_t ReparsePoint = 0x400;
}  // namespace attr

struct FolderEntry {
    std::string name;  // bare name, "." and ".." included
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;

    bool isFolder() const { return (attributes & attr::Directory) != 0; }
    // A junction or directory symlink: listed as a folder, never to be entered.
    bool isFolderLink() const { return isFolder() && (attributes & attr::ReparsePoint) != 0; }
};

// One open listing of a folder; closed when destroyed.
class FolderListing {
public:
    virtual ~FolderListing() = default;
    // The next entry in the platform's order; false once none is left.
    virtual bool next(FolderEntry& entry) = 0;
};

// An opened registry key, read-only; closed when destroyed.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // The raw text of a string value; empty when the value is missing or not text.
    virtual std::string readText(std::string_view valueName) const = 0;
};

// The fixed part of a version block, as VS_FIXEDFILEINFO holds it.
struct FileVersion {
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
};

// Who a folder is to the file system, whatever the spelling that reached it: the volume's serial
// number and the folder's file ID on it. Two spellings name the same folder when these are equal.
struct FolderIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

enum class MessageButtons { Ok, YesNo, RetryCancel };
enum class MessageAnswer { Ok, Yes, No, Retry, Cancel };

class Services : public virtual Processes {
public:
    virtual ~Services() = default;

    // Registry: keys are opened read-only and never created; null when the key does not exist.
    virtual std::unique_ptr<RegistryKey> openRegistryKey(RegistryRoot root, std::string_view path) = 0;
    // Empty when the variable is unset.
    virtual std::string environment(std::string_view name) = 0;

    // INI files, read with the platform's own rules (trimming, quotes).
    virtual int iniInteger(std::string_view file, std::string_view section, std::string_view key,
                           int fallback) = 0;
    virtual std::string iniText(std::string_view file, std::string_view section, std::string_view key,
                                std::string_view fallback) = 0;

    // File system. False for an empty path.
    virtual bool folderExists(std::string_view path) = 0;
    virtual bool fileExists(std::string_view path) = 0;
    // Lists every entry of a folder whatever its attributes (the pattern folder + "*.*" with
    // every attribute kind). The folder text ends in a backslash. Null when it cannot be listed.
    virtual std::unique_ptr<FolderListing> listFolder(std::string_view folder) = 0;
    // Attributes are never changed first: a read-only file is a failure.
    virtual bool deleteFile(std::string_view path) = 0;
    // Fails when the folder is not empty or cannot be removed. A folder link is removed as a link.
    virtual bool removeFolder(std::string_view path) = 0;
    // The absolute, normalised form of an absolute path ("C:\a\..\b\" gives "C:\b\"), with links
    // and short names resolved where the entry exists; empty when the platform cannot resolve it.
    virtual std::string fullPath(std::string_view path) = 0;
    // The system's known folders that must never be swept, as absolute paths.
    virtual std::vector<std::string> protectedFolders() = 0;
    // The identity of the existing folder an absolute path names, links followed; nothing for a
    // missing entry, a file, or a folder the platform cannot open.
    virtual std::optional<FolderIdentity> folderIdentity(std::string_view path) = 0;
    // How many threads a read-only measurement may list folders on at once. Above 1, listFolder,
    // folderExists and fullPath are called from that many threads together (processMessages only
    // ever from the user-interface thread), so the provider must allow it.
    virtual unsigned measuringThreads() { return 1; }

    // Handles every pending window message of the user-interface thread.
    virtual void processMessages() = 0;

    virtual MessageAnswer messageBox(const ui::Form& owner, std::string_view text, std::string_view caption,
                                     MessageButtons buttons) = 0;
    // OK only, owned by the application's active window.
    virtual void applicationMessageBox(std::string_view text, std::string_view caption) = 0;
    // Opens an address with the verb "open", shown normally; failures are silent.
    virtual void shellOpen(const ui::Form& owner, std::string_view address) = 0;

    // The shell's folder-browse dialog: only file-system folders can be chosen; `preselect`
    // (an existing folder, or empty for none) is selected when it opens. Nothing on cancel.
    virtual std::optional<std::string> browseForFolder(const ui::Form& owner, std::string_view prompt,
                                                       std::string_view preselect) = 0;
    // The open-file dialog with one filter entry whose description and mask are both `fileName`.
    // The full path of the accepted file, nothing on cancel.
    virtual std::optional<std::string> openFile(const ui::Form& owner, std::string_view fileName) = 0;

    virtual std::string executablePath() = 0;
    // Nothing when the file has no readable version block.
    virtual std::optional<FileVersion> fileVersion(std::string_view path) = 0;
    virtual std::string loadString(unsigned id) = 0;
    // The user's locale's decimal separator, for the figures the windows show.
    virtual std::string decimalSeparator() { return "."; }
};

// How many threads a provider that allows it measures on: a few listing at once hide the latency
// of opening each folder; more only queue on the disk (and, under Wine, on its server).
inline unsigned ParallelMeasuringThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 4u); }

}  // namespace sorvex
