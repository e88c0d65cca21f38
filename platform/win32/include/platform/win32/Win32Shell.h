#pragma once
// The shell's open verb.

#include "platform/Shell.h"
#include "platform/win32/OwnerWindow.h"

namespace sorvex {

class Win32Shell : public virtual Shell {
public:
    // Without `ownerOf` the active window owns what the shell shows.
    explicit Win32Shell(OwnerOf ownerOf = {});
    void shellOpen(const ui::Form& owner, std::string_view address) override;

private:
    OwnerOf ownerOf_;
};

}  // namespace sorvex
