#include "ui/win32/Buttons.h"

#include "ui/win32/Colors.h"
#include "ui/win32/Theme.h"
#include "win32/GdiSelection.h"

namespace ui::win32 {

namespace {

PushState StateOf(const DRAWITEMSTRUCT& item, bool hot) {
    if (item.itemState & ODS_DISABLED) return PushState::Disabled;
    if (item.itemState & ODS_SELECTED) return PushState::Pressed;
    if (hot) return PushState::Hot;
    if (item.itemState & ODS_FOCUS) return PushState::Focused;
    return PushState::Normal;
}

}  // namespace

ButtonPeer::ButtonPeer(ui::Button& button, HWND parent, FormContext& context)
    : ControlWindow(button, context), ownerDrawn_(button.kind() == ui::Kind::OwnerDrawButton) {
    create(parent, {.className = L"BUTTON", .style = static_cast<DWORD>(ownerDrawn_ ? BS_OWNERDRAW : BS_PUSHBUTTON)});
}

bool ButtonPeer::reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        control().click();
        result = 0;
        return true;
    }
    if (message == WM_DRAWITEM && ownerDrawn_) {
        draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    }
    return false;
}

void ButtonPeer::pointerChanged() {
    if (ownerDrawn_) InvalidateRect(hwnd(), nullptr, FALSE);
}

void ButtonPeer::draw(const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    const RECT content = DrawPushButton(hwnd(), dc, item.rcItem, StateOf(item, pointerInside()));
    const bool enabled = !(item.itemState & ODS_DISABLED);
    const ::win32::GdiSelection selectedFont(dc, font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? ToColorRef(Shown(control().font().color, COLOR_BTNTEXT)) : GetSysColor(COLOR_GRAYTEXT));
    const std::wstring text = windowText();
    RECT textRect = content;
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (item.itemState & ODS_NOACCEL) format |= DT_HIDEPREFIX;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = content;
        InflateRect(&focus, -1, -1);
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace ui::win32
