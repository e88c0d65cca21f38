#pragma once
// Which native window owns the boxes and dialogs shown for a window.

#include "platform/WindowOwner.h"

#include <functional>

struct HWND__;  // windows.h's window handle, named so this header needs no windows.h

namespace sorvex {

// Gives the native window of an owner, which then owns what is shown for it.
using OwnerWindowOf = std::function<HWND__*(WindowOwner)>;

// `ownerOf` itself, or without one the thread's active window.
OwnerWindowOf OwnerOrActiveWindow(OwnerWindowOf ownerOf);

}  // namespace sorvex
