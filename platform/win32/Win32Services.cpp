// Construction.
#include "platform/win32/Win32Services.h"

#include <windows.h>

namespace sorvex {

// Without a lookup, the calling thread's active window stands for every form.
Win32Services::Win32Services(OwnerOf ownerOf)
    : ownerOf_(ownerOf ? std::move(ownerOf) : [](const ui::Form&) { return GetActiveWindow(); }) {}

}  // namespace sorvex
