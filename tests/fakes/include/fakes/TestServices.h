#pragma once
// The Linux provider of the Windows-services interface, for native tests: a temporary disk that
// stands for the drives (TestDisk), an in-memory registry and environment, INI files read with
// Windows' rules, and dialogs and message boxes that answer from a script and record what they
// were shown. Paths that are not absolute Windows paths are never resolved: the program must not
// depend on its working folder.

#include "platform/Services.h"
#include "fakes/TestDisk.h"
#include "fakes/TestRegistry.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex::test {

struct ShownMessage {
    const ui::Form* owner = nullptr;  // null for an application message box
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
};

struct ShellOpenCall {
    const ui::Form* owner = nullptr;
    std::string address;
};

struct FolderBrowseCall {
    const ui::Form* owner = nullptr;
    std::string prompt;
    std::string preselect;
};

struct OpenFileCall {
    const ui::Form* owner = nullptr;
    std::string fileName;
};

class TestServices : public Services {
public:
    TestServices();
    // The disk is a folder laid out beforehand, left in place (see TestDisk).
    explicit TestServices(std::string existingRoot);

    // --- the disk (see TestDisk) ---
    std::string hostPath(std::string_view windowsPath) const { return disk_.hostPath(windowsPath); }
    void makeFolder(std::string_view path) { disk_.makeFolder(path); }
    void makeFile(std::string_view path, std::string_view content = "") { disk_.makeFile(path, content); }
    void makeSparseFile(std::string_view path, std::uint64_t size) { disk_.makeSparseFile(path, size); }
    void makeFolderLink(std::string_view link, std::string_view target) { disk_.makeFolderLink(link, target); }
    void makeShareAlias(std::string_view share, std::string_view target) { disk_.makeShareAlias(share, target); }
    bool exists(std::string_view path) const { return disk_.exists(path); }
    std::optional<std::string> readFile(std::string_view path) const { return disk_.readFile(path); }
    void setAttributes(std::string_view path, std::uint32_t bits) { disk_.setAttributes(path, bits); }
    void failDelete(std::string_view path) { disk_.failDelete(path); }
    void failRemove(std::string_view path) { disk_.failRemove(path); }
    void failList(std::string_view path) { disk_.failList(path); }
    const std::vector<std::string>& removed() const { return disk_.removed(); }
    std::int64_t relativePathsSeen() const { return disk_.relativePathsSeen(); }
    // The system's known folders that protectedFolders gives: those of a Windows 10 system on C:
    // with the user "tester", until set.
    void setProtectedFolders(std::vector<std::string> folders) { protected_ = std::move(folders); }

    // --- registry and environment ---
    void addRegistryKey(RegistryRoot root, std::string_view keyPath) { registry_.addKey(root, keyPath); }
    void setRegistryValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                          std::string_view text) {
        registry_.setValue(root, keyPath, valueName, text);
    }
    void setEnvironment(std::string_view name, std::string_view value);

    // --- message pump ---
    // Called at every pump, so a test can act in the middle of a walk (untick a box, press a button).
    std::function<void()> onPump;
    // Called with the folder text of every listing, so a test can tell how often a folder is read;
    // one call at a time, also while a measurement lists on several threads.
    std::function<void(std::string_view folder)> onList;
    // How many threads measurements list on (measuringThreads); 1 until set.
    void setMeasuringThreads(unsigned threads) { measuringThreads_ = threads; }
    std::int64_t pumpCount() const { return pumps_; }

    // --- running programs ---
    // A process of the program file `image` (a full Windows path) starts or ends; the same file
    // may run more than once.
    void startProgram(std::string image) { running_.push_back(std::move(image)); }
    void endProgram(std::string_view image);

    // --- message boxes and dialogs ---
    // Yes/No boxes take the scripted answers in order and answer Yes once the script is used up;
    // OK boxes always answer Ok and leave the script alone.
    void answerYesNo(MessageAnswer answer) { yesNoAnswers_.push_back(answer); }
    std::size_t unusedAnswers() const { return yesNoAnswers_.size(); }
    // Retry/Cancel boxes take their own script in order and answer Cancel once it is used up, so
    // a box asked again and again ends.
    void answerRetryCancel(MessageAnswer answer) { retryCancelAnswers_.push_back(answer); }
    // Called with every box as it is shown, before it is answered, so a test can act while a
    // box is up (end the program the box asks to close).
    std::function<void(const ShownMessage&)> onMessage;
    const std::vector<ShownMessage>& messages() const { return messages_; }
    const std::vector<ShellOpenCall>& shellOpens() const { return shellOpens_; }
    // The folder-browse and open-file dialogs take the scripted choices in order (nothing is a
    // cancel) and are cancelled once the script is used up.
    void answerFolderBrowse(std::optional<std::string> chosen) { folderChoices_.push_back(std::move(chosen)); }
    void answerOpenFile(std::optional<std::string> chosen) { fileChoices_.push_back(std::move(chosen)); }
    const std::vector<FolderBrowseCall>& folderBrowses() const { return folderBrowses_; }
    const std::vector<OpenFileCall>& fileOpens() const { return fileOpens_; }

    // --- the program's own file ---
    void setExecutablePath(std::string path) { executablePath_ = std::move(path); }
    void setFileVersion(std::string_view path, FileVersion version);
    void setString(unsigned id, std::string text) { strings_[id] = std::move(text); }

    // --- Services ---
    std::unique_ptr<RegistryKey> openRegistryKey(RegistryRoot root, std::string_view path) override {
        return registry_.open(root, path);
    }
    std::string environment(std::string_view name) override;
    int iniInteger(std::string_view file, std::string_view section, std::string_view key, int fallback) override;
    std::string iniText(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view fallback) override;
    bool folderExists(std::string_view path) override { return disk_.folderExists(path); }
    bool fileExists(std::string_view path) override { return disk_.fileExists(path); }
    std::unique_ptr<FolderListing> listFolder(std::string_view folder) override {
        if (onList) {
            const std::lock_guard one(onListCalls_);
            onList(folder);
        }
        return disk_.listFolder(folder);
    }
    bool deleteFile(std::string_view path) override { return disk_.deleteFile(path); }
    bool removeFolder(std::string_view path) override { return disk_.removeFolder(path); }
    std::string fullPath(std::string_view path) override { return disk_.fullPath(path); }
    std::vector<std::string> protectedFolders() override { return protected_; }
    std::optional<FolderIdentity> folderIdentity(std::string_view path) override { return disk_.folderIdentity(path); }
    std::vector<std::string> runningImages() override { return running_; }
    unsigned measuringThreads() override { return measuringThreads_; }
    void processMessages() override;
    MessageAnswer messageBox(const ui::Form& owner, std::string_view text, std::string_view caption,
                             MessageButtons buttons) override;
    void applicationMessageBox(std::string_view text, std::string_view caption) override;
    void shellOpen(const ui::Form& owner, std::string_view address) override;
    std::optional<std::string> browseForFolder(const ui::Form& owner, std::string_view prompt,
                                               std::string_view preselect) override;
    std::optional<std::string> openFile(const ui::Form& owner, std::string_view fileName) override;
    std::string executablePath() override { return executablePath_; }
    std::optional<FileVersion> fileVersion(std::string_view path) override;
    std::string loadString(unsigned id) override;

private:
    TestDisk disk_;
    TestRegistry registry_;
    std::map<std::string, std::string> environment_;  // by folded name
    std::vector<std::string> protected_;
    unsigned measuringThreads_ = 1;
    std::mutex onListCalls_;
    std::int64_t pumps_ = 0;
    std::vector<std::string> running_;
    std::deque<MessageAnswer> yesNoAnswers_;
    std::deque<MessageAnswer> retryCancelAnswers_;
    std::vector<ShownMessage> messages_;
    std::vector<ShellOpenCall> shellOpens_;
    std::deque<std::optional<std::string>> folderChoices_;
    std::vector<FolderBrowseCall> folderBrowses_;
    std::deque<std::optional<std::string>> fileChoices_;
    std::vector<OpenFileCall> fileOpens_;
    std::string executablePath_ = "C:\\Program Files\\Sorvex\\Sorvex.exe";
    std::map<std::string, FileVersion> versions_;  // by folded normal path
    std::map<unsigned, std::string> strings_;
};

}  // namespace sorvex::test
