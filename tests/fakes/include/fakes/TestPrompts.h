#pragma once
// Message boxes, dialogs and the shell of the test provider: they answer from a script and record
// what they were shown.

#include "platform/Prompts.h"
#include "platform/Shell.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex::test {

struct ShownMessage {
    WindowOwner owner;  // none for an application message box
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
};

struct FolderBrowseCall {
    WindowOwner owner;
    std::string prompt;
    std::string preselect;
};

struct OpenFileCall {
    WindowOwner owner;
    std::string fileName;
};

class TestPrompts : public virtual Prompts {
public:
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
    // The folder-browse and open-file dialogs take the scripted choices in order (nothing is a
    // cancel) and are cancelled once the script is used up.
    void answerFolderBrowse(std::optional<std::string> chosen) { folderChoices_.push_back(std::move(chosen)); }
    void answerOpenFile(std::optional<std::string> chosen) { fileChoices_.push_back(std::move(chosen)); }
    const std::vector<FolderBrowseCall>& folderBrowses() const { return folderBrowses_; }
    const std::vector<OpenFileCall>& fileOpens() const { return fileOpens_; }

    MessageAnswer messageBox(WindowOwner owner, std::string_view text, std::string_view caption,
                             MessageButtons buttons) override;
    void applicationMessageBox(std::string_view text, std::string_view caption) override;
    std::optional<std::string> browseForFolder(WindowOwner owner, std::string_view prompt,
                                               std::string_view preselect) override;
    std::optional<std::string> openFile(WindowOwner owner, std::string_view fileName) override;

private:
    std::deque<MessageAnswer> yesNoAnswers_;
    std::deque<MessageAnswer> retryCancelAnswers_;
    std::vector<ShownMessage> messages_;
    std::deque<std::optional<std::string>> folderChoices_;
    std::vector<FolderBrowseCall> folderBrowses_;
    std::deque<std::optional<std::string>> fileChoices_;
    std::vector<OpenFileCall> fileOpens_;
};

struct ShellOpenCall {
    WindowOwner owner;
    std::string address;
};

class TestShell : public virtual Shell {
public:
    const std::vector<ShellOpenCall>& shellOpens() const { return shellOpens_; }
    void shellOpen(WindowOwner owner, std::string_view address) override {
        shellOpens_.push_back({owner, std::string(address)});
    }

private:
    std::vector<ShellOpenCall> shellOpens_;
};

}  // namespace sorvex::test
