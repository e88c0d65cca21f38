#include "ui/win32/Theme.h"

#include "ui/win32/Colors.h"

#include <vsstyle.h>

namespace ui::win32 {

namespace {

// Where the system's colours are asked for, the classic look draws with them; a visual style
// draws its own (Windows itself turns the styles off in high-contrast mode).
UniqueTheme ButtonTheme(HWND window) {
    return UniqueTheme(SystemColorsOnly() ? nullptr : OpenThemeData(window, L"BUTTON"));
}

int CheckState(bool checked, bool enabled) {
    if (checked) return enabled ? CBS_CHECKEDNORMAL : CBS_CHECKEDDISABLED;
    return enabled ? CBS_UNCHECKEDNORMAL : CBS_UNCHECKEDDISABLED;
}

int PushPartState(PushState state) {
    switch (state) {
        case PushState::Hot: return PBS_HOT;
        case PushState::Pressed: return PBS_PRESSED;
        case PushState::Focused: return PBS_DEFAULTED;
        case PushState::Disabled: return PBS_DISABLED;
        case PushState::Normal: break;
    }
    return PBS_NORMAL;
}

}  // namespace

void DrawCheckBox(HWND window, HDC dc, const RECT& box, bool checked, bool enabled) {
    if (const UniqueTheme theme = ButtonTheme(window)) {
        DrawThemeBackground(theme.get(), dc, BP_CHECKBOX, CheckState(checked, enabled), &box, nullptr);
        return;
    }
    RECT classic = box;
    UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
    if (checked) state |= DFCS_CHECKED;
    if (!enabled) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &classic, DFC_BUTTON, state);
}

RECT DrawPushButton(HWND window, HDC dc, const RECT& rect, PushState state) {
    RECT content = rect;
    if (const UniqueTheme theme = ButtonTheme(window)) {
        const int partState = PushPartState(state);
        if (IsThemeBackgroundPartiallyTransparent(theme.get(), BP_PUSHBUTTON, partState)) {
            RECT behind = rect;
            DrawThemeParentBackground(window, dc, &behind);
        }
        DrawThemeBackground(theme.get(), dc, BP_PUSHBUTTON, partState, &rect, nullptr);
        GetThemeBackgroundContentRect(theme.get(), dc, BP_PUSHBUTTON, partState, &rect, &content);
        return content;
    }
    UINT classic = DFCS_BUTTONPUSH;
    if (state == PushState::Pressed) classic |= DFCS_PUSHED;
    if (state == PushState::Disabled) classic |= DFCS_INACTIVE;
    DrawFrameControl(dc, &content, DFC_BUTTON, classic);
    InflateRect(&content, -2, -2);
    if (state == PushState::Pressed) OffsetRect(&content, 1, 1);
    return content;
}

void DrawGroupFrame(HWND window, HDC dc, const RECT& frame, bool enabled) {
    if (const UniqueTheme theme = ButtonTheme(window)) {
        DrawThemeBackground(theme.get(), dc, BP_GROUPBOX, enabled ? GBS_NORMAL : GBS_DISABLED, &frame, nullptr);
        return;
    }
    RECT classic = frame;
    DrawEdge(dc, &classic, EDGE_ETCHED, BF_RECT);
}

}  // namespace ui::win32
