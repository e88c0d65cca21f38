#pragma once
// Layout pixels are at 96 dpi; a window shows them at its own DPI. Everything that turns one into
// the other lives here, with the fallbacks for systems older than per-monitor awareness.

#include "ui/Control.h"

#include <windows.h>

namespace ui::win32 {

inline constexpr UINT kBaseDpi = 96;

int Scale(int value, UINT dpi);
int Unscale(int value, UINT dpi);
// Left, top, width and height each scaled, so a control's size does not depend on its place.
RECT Scale(const ui::Rect& rect, UINT dpi);

// The window's DPI: GetDpiForWindow where the system has it, else the screen's.
UINT DpiOf(HWND window);

// The outer rectangle, frame and title bar included, of a window with that client size.
RECT OuterRect(SIZE client, DWORD style, DWORD exStyle, UINT dpi);

int SystemMetric(int index, UINT dpi);

}  // namespace ui::win32
