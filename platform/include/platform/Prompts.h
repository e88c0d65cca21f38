#pragma once
// What the program asks the user through the system: message boxes and the two system dialogs.

#include "platform/WindowOwner.h"

#include <optional>
#include <string>
#include <string_view>

namespace sorvex {

enum class MessageButtons { Ok, YesNo, RetryCancel };
enum class MessageAnswer { Ok, Yes, No, Retry, Cancel };

class Prompts {
public:
    virtual ~Prompts() = default;

    virtual MessageAnswer messageBox(WindowOwner owner, std::string_view text, std::string_view caption,
                                     MessageButtons buttons) = 0;
    // OK only, owned by the application's active window.
    virtual void applicationMessageBox(std::string_view text, std::string_view caption) = 0;

    // The shell's folder-browse dialog: only file-system folders can be chosen; `preselect`
    // (an existing folder, or empty for none) is selected when it opens. Nothing on cancel.
    virtual std::optional<std::string> browseForFolder(WindowOwner owner, std::string_view prompt,
                                                       std::string_view preselect) = 0;
    // The open-file dialog with one filter entry whose description and mask are both `fileName`.
    // The full path of the accepted file, nothing on cancel.
    virtual std::optional<std::string> openFile(WindowOwner owner, std::string_view fileName) = 0;
};

}  // namespace sorvex
