// Who owns what the platform shows for a form.
#include "platform/win32/OwnerWindow.h"
#include "platform/win32/Win32Prompts.h"
#include "platform/win32/Win32Shell.h"

#include <windows.h>

namespace sorvex {

OwnerWindowOf OwnerOrActiveWindow(OwnerWindowOf ownerOf) {
    if (ownerOf) return ownerOf;
    return [](WindowOwner) { return GetActiveWindow(); };
}

Win32Prompts::Win32Prompts(OwnerWindowOf ownerOf) : ownerOf_(OwnerOrActiveWindow(std::move(ownerOf))) {}

Win32Shell::Win32Shell(OwnerWindowOf ownerOf) : ownerOf_(OwnerOrActiveWindow(std::move(ownerOf))) {}

}  // namespace sorvex
