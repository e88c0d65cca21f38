#pragma once
// Message boxes and the two system dialogs, each owned by the window of the form it is shown for.

#include "platform/Prompts.h"
#include "platform/win32/OwnerWindow.h"

namespace sorvex {

class Win32Prompts : public virtual Prompts {
public:
    // Without `ownerOf` the active window owns them.
    explicit Win32Prompts(OwnerWindowOf ownerOf = {});

    MessageAnswer messageBox(WindowOwner owner, std::string_view text, std::string_view caption,
                             MessageButtons buttons) override;
    void applicationMessageBox(std::string_view text, std::string_view caption) override;
    std::optional<std::string> browseForFolder(WindowOwner owner, std::string_view prompt,
                                               std::string_view preselect) override;
    std::optional<std::string> openFile(WindowOwner owner, std::string_view fileName) override;

private:
    OwnerWindowOf ownerOf_;
};

}  // namespace sorvex
