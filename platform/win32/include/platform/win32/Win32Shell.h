#pragma once
// The shell's open verb.

#include "platform/Shell.h"
#include "platform/win32/OwnerWindow.h"

namespace sorvex {

class Win32Shell : public virtual Shell {
public:
    // Without `ownerOf` the active window owns what the shell shows.
    explicit Win32Shell(OwnerWindowOf ownerOf = {});
    void shellOpen(WindowOwner owner, std::string_view address) override;

private:
    OwnerWindowOf ownerOf_;
};

}  // namespace sorvex
