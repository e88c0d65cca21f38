#include "ui/win32/Lists.h"

#include "ui/win32/Colors.h"
#include "ui/win32/Theme.h"
#include "win32/GdiSelection.h"
#include "win32/Utf16.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace ui::win32 {

namespace {

constexpr int kTickSize = 13;
constexpr int kTickMargin = 2;

}  // namespace

CheckListBoxPeer::CheckListBoxPeer(ui::CheckListBox& list, HWND parent, FormContext& context)
    : ControlWindow(list, context), list_(list) {
    // Without LBS_SORT the strings stay in the order they are added, which lets one index serve
    // both the window and list_.
    create(parent, {.className = L"LISTBOX",
                    .style = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
                    .exStyle = WS_EX_CLIENTEDGE});
    applyItemHeight();
    fillItems();
}

// The box with a margin on each side, 13 + 2 * 2 = 17 units before scaling. Drawing and hit
// testing share this width, so the area that reacts to a press is the one that shows the tick.
int CheckListBoxPeer::tickColumn() const { return scale(kTickSize + 2 * kTickMargin); }

void CheckListBoxPeer::applyItemHeight() {
    // All items of an LBS_OWNERDRAWFIXED list box have one height, so index 0 stands for the whole
    // list.
    SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, scale(list_.itemHeight()));
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void CheckListBoxPeer::fillItems() {
    // Painting is off while the list is rebuilt, to avoid flicker, and has to be turned on again
    // before the final repaint. Ticks and selection come after the strings, because the reset
    // drops both and they need existing items.
    SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0);
    for (const std::string& item : list_.items()) {
        const std::wstring text = ::win32::Widen(item);
        SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    markTicks();
    showSelection();
    SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void CheckListBoxPeer::markTicks() {
    const bool refilled = shownTicks_.size() != static_cast<std::size_t>(list_.count());
    shownTicks_.resize(static_cast<std::size_t>(list_.count()));
    for (int i = 0; i < list_.count(); ++i) {
        const bool ticked = list_.checked(i);
        SendMessageW(hwnd(), LB_SETITEMDATA, static_cast<WPARAM>(i), ticked ? 1 : 0);
        if (!refilled && shownTicks_[static_cast<std::size_t>(i)] != ticked) NotifyAccessible(EVENT_OBJECT_STATECHANGE, hwnd(), i + 1);
        shownTicks_[static_cast<std::size_t>(i)] = ticked;
    }
    InvalidateRect(hwnd(), nullptr, FALSE);
}

// LB_SETCURSEL notifies nobody, just as a selection set by the program raises no event.
void CheckListBoxPeer::showSelection() {
    const bool moved = SendMessageW(hwnd(), LB_GETCURSEL, 0, 0) != list_.itemIndex();
    SendMessageW(hwnd(), LB_SETCURSEL, static_cast<WPARAM>(list_.itemIndex()), 0);
    if (moved) announceSelection();
}

void CheckListBoxPeer::announceSelection() {
    const long item = list_.itemIndex() + 1;
    if (item == 0) return;
    NotifyAccessible(EVENT_OBJECT_SELECTION, hwnd(), item);
    if (hasFocus()) NotifyAccessible(EVENT_OBJECT_FOCUS, hwnd(), item);
}
void CheckListBoxPeer::update(ui::Aspect aspect) {
    switch (aspect) {
        case ui::Aspect::Items: fillItems(); break;
        case ui::Aspect::Checks: markTicks(); break;
        case ui::Aspect::Selection: showSelection(); break;
        case ui::Aspect::Style:
        case ui::Aspect::FontStyle: applyItemHeight(); break;
        case ui::Aspect::Enabled: InvalidateRect(hwnd(), nullptr, FALSE); break;
        default: break;
    }
}

bool CheckListBoxPeer::reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
        list_.userSelect(static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0)),
                         keyHandled_ ? ui::Input::Keyboard : ui::Input::Pointer);
        // A list the user cannot use keeps the selection it had.
        showSelection();
        announceSelection();
        result = 0;
        return true;
    }
    if (message == WM_DRAWITEM) {
        draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    }
    return false;
}

bool CheckListBoxPeer::pressedOnTick(LPARAM point) {
    // The low word is the nearest item's index; a nonzero high word means the point is no hit, so
    // a press there is left to the list box.
    const LRESULT hit = SendMessageW(hwnd(), LB_ITEMFROMPOINT, 0, point);
    if (HIWORD(hit) != 0 || GET_X_LPARAM(point) >= tickColumn()) return false;
    // The list box never sees a press handled here, so it would not take the focus by itself.
    SetFocus(hwnd());
    list_.userToggle(LOWORD(hit));
    return true;
}

// A press on an item's tick box ticks or unticks it (and selects it); a press on its text is the
// list box's own, which selects it and notifies LBN_SELCHANGE. Space ticks the selected item.
bool CheckListBoxPeer::handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!pressedOnTick(lParam)) return false;
            result = 0;
            return true;
        case WM_CHAR:
            if (wParam == L' ') {
                if (list_.itemIndex() >= 0) list_.userToggle(list_.itemIndex(), ui::Input::Keyboard);
                result = 0;
                return true;
            }
            [[fallthrough]];
        case WM_KEYDOWN: {
            // The arrows, Home, End, the page keys and the letters move the selection in the list
            // box's own handling.
            keyHandled_ = true;
            result = DefSubclassProc(hwnd(), message, wParam, lParam);
            keyHandled_ = false;
            return true;
        }
        // The caret is the item a screen reader is on once the list has the focus.
        case WM_SETFOCUS:
            result = DefSubclassProc(hwnd(), message, wParam, lParam);
            announceSelection();
            return true;
        default: return false;
    }
}

std::optional<std::wstring> CheckListBoxPeer::accessibleName(long child) const {
    if (child == CHILDID_SELF) return ControlWindow::accessibleName(child);
    return ::win32::Widen(list_.items()[static_cast<std::size_t>(child - 1)]);
}

std::optional<std::wstring> CheckListBoxPeer::accessibleDescription(long child) const {
    if (child == CHILDID_SELF) return ControlWindow::accessibleDescription(child);
    return ::win32::Widen(list_.itemHint(static_cast<int>(child - 1)));
}

std::optional<long> CheckListBoxPeer::accessibleRole(long child) const {
    return child == CHILDID_SELF ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_CHECKBUTTON;
}

std::optional<long> CheckListBoxPeer::accessibleState(long child) const {
    long state = WindowStates(hwnd(), true);
    if (child == CHILDID_SELF) return state;
    state &= ~STATE_SYSTEM_FOCUSED;
    const int index = static_cast<int>(child - 1);
    state |= STATE_SYSTEM_SELECTABLE;
    if (list_.checked(index)) state |= STATE_SYSTEM_CHECKED;
    if (index == list_.itemIndex()) {
        state |= STATE_SYSTEM_SELECTED;
        if (hasFocus()) state |= STATE_SYSTEM_FOCUSED;
    }
    if (!itemRect(child)) state |= STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE;
    return state;
}

std::optional<std::wstring> CheckListBoxPeer::accessibleAction(long child) const {
    if (child == CHILDID_SELF) return std::nullopt;
    return list_.checked(static_cast<int>(child - 1)) ? L"取消勾选" : L"勾选";
}

// What a click on the tick box does.
bool CheckListBoxPeer::doAccessibleAction(long child) {
    if (child == CHILDID_SELF || !list_.usable()) return false;
    list_.userToggle(static_cast<int>(child - 1));
    return true;
}

std::optional<RECT> CheckListBoxPeer::itemRect(long child) const {
    RECT item{};
    RECT client{};
    if (SendMessageW(hwnd(), LB_GETITEMRECT, static_cast<WPARAM>(child - 1), reinterpret_cast<LPARAM>(&item)) == LB_ERR)
        return std::nullopt;
    GetClientRect(hwnd(), &client);
    RECT shown{};
    if (!IntersectRect(&shown, &item, &client)) return std::nullopt;
    MapWindowPoints(hwnd(), nullptr, reinterpret_cast<POINT*>(&item), 2);
    return item;
}

long CheckListBoxPeer::itemAt(POINT screen) const {
    ScreenToClient(hwnd(), &screen);
    const LRESULT hit = SendMessageW(hwnd(), LB_ITEMFROMPOINT, 0, MAKELPARAM(screen.x, screen.y));
    return HIWORD(hit) == 0 && LOWORD(hit) < list_.count() ? LOWORD(hit) + 1 : 0;
}

bool CheckListBoxPeer::selectItem(long child, long flags) {
    if (!list_.usable()) return false;
    if (flags & SELFLAG_TAKEFOCUS) SetFocus(hwnd());
    if (flags & SELFLAG_TAKESELECTION) list_.userSelect(static_cast<int>(child - 1));
    return true;
}

void CheckListBoxPeer::draw(const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    const bool enabled = IsWindowEnabled(hwnd()) != FALSE;
    RECT tickArea = item.rcItem;
    // In a very narrow list the tick column stops at the item's right edge, leaving the text area
    // empty rather than reversed.
    tickArea.right = std::min(tickArea.left + tickColumn(), item.rcItem.right);
    RECT textArea = item.rcItem;
    textArea.left = tickArea.right;
    FillRect(dc, &tickArea, GetSysColorBrush(COLOR_WINDOW));
    // An empty list box still asks for drawing when the focus changes, with an item number of -1
    // that must not reach list_.
    if (item.itemID == static_cast<UINT>(-1)) return;

    const int index = static_cast<int>(item.itemID);
    // The box shrinks to fit a low item and is centred. Unscaled, an item 16 high gives size 13
    // with offsets 2 and 1; one 10 high gives size 10 with offsets 3 and 0.
    const int size = std::min(scale(kTickSize), static_cast<int>(tickArea.bottom - tickArea.top));
    const int left = tickArea.left + (tickArea.right - tickArea.left - size) / 2;
    const int top = tickArea.top + (tickArea.bottom - tickArea.top - size) / 2;
    DrawCheckBox(hwnd(), dc, RECT{left, top, left + size, top + size}, list_.checked(index), enabled);

    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &textArea, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    COLORREF textColor = ToColorRef(list_.font().color);
    // Disabled wins over selected: such an item keeps the highlight behind it but has grey text.
    if (!enabled) textColor = GetSysColor(COLOR_GRAYTEXT);
    else if (selected) textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
    SetTextColor(dc, textColor);
    const ::win32::GdiSelection selectedFont(dc, font());
    const std::wstring text = index < list_.count() ? ::win32::Widen(list_.items()[static_cast<std::size_t>(index)]) : L"";
    RECT textRect = textArea;
    textRect.left += scale(kTickMargin);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // ODS_NOFOCUSRECT is set while Windows hides keyboard cues.
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) DrawFocusRect(dc, &textArea);
}

}  // namespace ui::win32
