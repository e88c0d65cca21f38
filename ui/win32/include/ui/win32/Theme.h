#pragma once
// The parts we draw ourselves (tick boxes, push buttons with a coloured caption, group frames),
// in the active visual style, or in the classic look when none is active.

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <uxtheme.h>

namespace ui::win32 {

using UniqueTheme = ::win32::UniqueAny<HTHEME, &::CloseThemeData>;

void DrawCheckBox(HWND window, HDC dc, const RECT& box, bool checked, bool enabled);

enum class PushState { Normal, Hot, Pressed, Focused, Disabled };
// Draws the button's face and returns the rectangle left for its caption.
RECT DrawPushButton(HWND window, HDC dc, const RECT& rect, PushState state);

// The frame of a group box; the caller clips away the place of its caption.
void DrawGroupFrame(HWND window, HDC dc, const RECT& frame, bool enabled);

}  // namespace ui::win32
