#pragma once
// Our colours as GDI colours: a system colour is looked up when asked for, so it follows the
// user's scheme.

#include "ui/Control.h"

#include <windows.h>

namespace ui::win32 {

COLORREF ToColorRef(ui::Color color);

// A brush of that colour: the system's own brush for a system colour (never freed), otherwise
// null, for the caller to make its own.
HBRUSH SystemBrush(ui::Color color);

}  // namespace ui::win32
