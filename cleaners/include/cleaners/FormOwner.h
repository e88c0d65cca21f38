#pragma once
// A form as the owner of what the platform shows for it, and back: the one place that knows a
// WindowOwner of the windows stands for a ui::Form.

#include "platform/WindowOwner.h"
#include "ui/Form.h"

namespace sorvex {

inline WindowOwner OwnerOf(const ui::Form& form) { return WindowOwner(&form); }

// The form an owner made by OwnerOf stands for.
inline const ui::Form& FormOf(WindowOwner owner) { return *static_cast<const ui::Form*>(owner.window()); }

}  // namespace sorvex
