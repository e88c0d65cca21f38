#pragma once
// Which window owns the boxes and dialogs shown for a form.

#include <functional>

struct HWND__;  // windows.h's window handle, named so this header needs no windows.h

namespace ui {
class Form;
}

namespace sorvex {

// Gives the window handle of a form, which then owns what is shown for it.
using OwnerOf = std::function<HWND__*(const ui::Form&)>;

// `ownerOf` itself, or without one the thread's active window.
OwnerOf OwnerOrActiveWindow(OwnerOf ownerOf);

}  // namespace sorvex
