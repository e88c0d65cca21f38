#pragma once
// The peer of each control kind.

#include "ui/Control.h"
#include "ui/win32/FormContext.h"

#include <windows.h>

#include <memory>

namespace ui::win32 {

// Creates the control's window as a child of `parent` and the peer that mirrors the control into it.
std::unique_ptr<ui::ControlPeer> MakePeer(ui::Control& control, HWND parent, FormContext& context);

}  // namespace ui::win32
