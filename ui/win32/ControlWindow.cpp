#include "ui/win32/ControlWindow.h"

#include "ui/win32/Dpi.h"
#include "ui/win32/Tooltips.h"
#include "win32/Utf16.h"
#include "ui/win32/WindowClass.h"

#include <commctrl.h>

#include <stdexcept>

namespace ui::win32 {

namespace {

constexpr UINT_PTR kPeerSubclass = 1;
constexpr UINT_PTR kReflectorSubclass = 2;
// Where a window of ours keeps its peer, for the parent that hands it a notification.
constexpr wchar_t kPeerProperty[] = L"Sorvex.ControlPeer";

// Enabled with every container up to the form. The form's own state is left out: a form that
// is disabled behind a modal window keeps its controls looking as they are.
bool EnabledInForm(const ui::Control& control) {
    for (const ui::Control* c = &control; c && c->kind() != ui::Kind::Form; c = c->parent())
        if (!c->enabled()) return false;
    return true;
}

HWND NotifyingChild(UINT message, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC: return reinterpret_cast<HWND>(lParam);
        case WM_NOTIFY: return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        case WM_DRAWITEM: return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
        default: return nullptr;
    }
}

LRESULT CALLBACK ReflectorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    return Guarded(
        window,
        [&] {
            LRESULT result = 0;
            if (ControlWindow::ReflectFromChild(message, wParam, lParam, result)) return result;
            if (message == WM_NCDESTROY) RemoveWindowSubclass(window, ReflectorProc, kReflectorSubclass);
            return DefSubclassProc(window, message, wParam, lParam);
        },
        [&] { return DefSubclassProc(window, message, wParam, lParam); });
}

}  // namespace

ui::Input FocusInput() {
    for (const int key : {VK_TAB, VK_MENU, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT})
        if (GetKeyState(key) & 0x8000) return ui::Input::Keyboard;
    return ui::Input::Pointer;
}

ControlWindow::~ControlWindow() {
    if (!window_) return;
    // The window may still send notifications while it goes; they must not reach a peer that is
    // half destroyed.
    RemoveWindowSubclass(window_.get(), SubclassProc, kPeerSubclass);
    RemovePropW(window_.get(), kPeerProperty);
    context_.tooltips().remove(window_.get());
}

ControlWindow* ControlWindow::Of(HWND window) {
    return window ? static_cast<ControlWindow*>(GetPropW(window, kPeerProperty)) : nullptr;
}

bool ControlWindow::ReflectFromChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    ControlWindow* child = Of(NotifyingChild(message, lParam));
    return child && child->reflected(message, wParam, lParam, result);
}

void ControlWindow::ReflectChildMessages(HWND parent) {
    SetWindowSubclass(parent, ReflectorProc, kReflectorSubclass, 0);
}

void ControlWindow::create(HWND parent, const CreateArgs& args) {
    const RECT place = context_.placeOf(control_);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | args.style;
    if (shown()) style |= WS_VISIBLE;
    if (!EnabledInForm(control_)) style |= WS_DISABLED;
    if (args.focusable && control_.tabOrder() >= 0) style |= WS_TABSTOP;
    const HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(context_.idOf(control_)));
    window_.reset(CreateWindowExW(args.exStyle, args.className, windowText().c_str(), style, place.left, place.top,
                                  place.right - place.left, place.bottom - place.top, parent, id, ModuleInstance(),
                                  nullptr));
    if (!window_) throw std::runtime_error("cannot create the window of " + control_.name());
    SetWindowSubclass(window_.get(), SubclassProc, kPeerSubclass, reinterpret_cast<DWORD_PTR>(this));
    SetPropW(window_.get(), kPeerProperty, this);
    SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
    context_.tooltips().set(window_.get(), control_.hint());
}

int ControlWindow::scale(int value) const { return Scale(value, context_.dpi()); }

void ControlWindow::setStyle(DWORD mask, DWORD bits) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE));
    SetWindowLongPtrW(hwnd(), GWL_STYLE, static_cast<LONG_PTR>((style & ~mask) | bits));
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(hwnd(), nullptr, TRUE);
}

std::wstring ControlWindow::windowText() const { return ::win32::Widen(control_.caption()); }

bool ControlWindow::servesAccessibility() const { return !control_.accessibleName().empty() || !control_.hint().empty(); }

std::optional<std::wstring> ControlWindow::accessibleName(long child) const {
    const std::string name = control_.accessibleName();
    if (child != CHILDID_SELF || name.empty()) return std::nullopt;
    return ::win32::Widen(name);
}

std::optional<std::wstring> ControlWindow::accessibleDescription(long child) const {
    if (child != CHILDID_SELF || control_.hint().empty()) return std::nullopt;
    return ::win32::Widen(control_.hint());
}

void ControlWindow::changed(ui::Aspect aspect) {
    switch (aspect) {
        case ui::Aspect::Caption: SetWindowTextW(hwnd(), windowText().c_str()); break;
        case ui::Aspect::Enabled: applyEnabled(); break;
        case ui::Aspect::Visible: applyVisible(); break;
        case ui::Aspect::Bounds: place(); break;
        case ui::Aspect::FontStyle:
            SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font()), TRUE);
            InvalidateRect(hwnd(), nullptr, TRUE);
            break;
        // Transparent controls inside show the colour too.
        case ui::Aspect::Coloring:
            RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            break;
        case ui::Aspect::Hint:
            context_.tooltips().set(hwnd(), control_.hint());
            NotifyAccessible(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd());
            break;
        case ui::Aspect::Accessible: NotifyAccessible(EVENT_OBJECT_NAMECHANGE, hwnd()); break;
        case ui::Aspect::Focus:
            if (!hasFocus()) SetFocus(hwnd());
            break;
        case ui::Aspect::ZOrder:
            SetWindowPos(hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            break;
        default: break;
    }
    update(aspect);
}

bool ControlWindow::holdsFocus() const {
    const HWND focus = GetFocus();
    return focus && (focus == hwnd() || IsChild(hwnd(), focus));
}

// A window that loses the focus by being disabled or hidden hands it to the next control a user
// can reach, so the keyboard keeps working.
void ControlWindow::passFocusOn() {
    const HWND form = context_.formWindow();
    const HWND next = GetNextDlgTabItem(form, hwnd(), FALSE);
    SetFocus(next && next != hwnd() && !IsChild(hwnd(), next) ? next : form);
}

void ControlWindow::applyEnabled() {
    const bool hadFocus = holdsFocus();
    EnableWindow(hwnd(), EnabledInForm(control_) ? TRUE : FALSE);
    // A control inside a disabled container looks disabled too, as it takes no input.
    for (ui::Control* child : control_.children())
        if (child->peer()) child->peer()->changed(ui::Aspect::Enabled);
    if (hadFocus && !IsWindowEnabled(hwnd())) passFocusOn();
}

void ControlWindow::applyVisible() {
    const bool hadFocus = holdsFocus();
    const bool show = shown();
    ShowWindow(hwnd(), show ? SW_SHOWNA : SW_HIDE);
    if (hadFocus && !show) passFocusOn();
}

void ControlWindow::place() {
    const RECT r = context_.placeOf(control_);
    SetWindowPos(hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ControlWindow::trackPointer(bool nonClient) {
    if (!inside_) {
        inside_ = true;
        pointerChanged();
        control_.mouseEnter();
    }
    followPointer(nonClient);
}

// The system arms a leave only while the pointer is over the window. When it refuses, the pointer
// has gone since the message was sent (a busy moment delays the handling of a move) and no leave
// would ever come: the control is left now.
void ControlWindow::followPointer(bool nonClient) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE | (nonClient ? TME_NONCLIENT : 0);
    track.hwndTrack = hwnd();
    TrackMouseEvent(&track);
    TRACKMOUSEEVENT armed{};
    armed.cbSize = sizeof armed;
    armed.dwFlags = TME_QUERY;
    if (!TrackMouseEvent(&armed) || armed.hwndTrack != hwnd() || !(armed.dwFlags & TME_LEAVE)) left();
}

// A delivered leave has ended the tracking, also when the pointer still seems to be over the
// control: it crossed from the client area to the window's own frame or scroll bar (which is not
// leaving the control), or the leave raced a move back. The next leave is asked for then, in the
// area the pointer is in, or the real one never comes.
void ControlWindow::pointerLeft() {
    POINT pointer{};
    if (GetCursorPos(&pointer) && WindowFromPoint(pointer) == hwnd()) {
        const auto area = SendMessageW(hwnd(), WM_NCHITTEST, 0, MAKELPARAM(pointer.x, pointer.y));
        followPointer(area != HTCLIENT);
        return;
    }
    left();
}

void ControlWindow::left() {
    inside_ = false;
    pointerChanged();
    control_.mouseLeave();
}

LRESULT ControlWindow::process(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ReflectFromChild(message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_MOUSEMOVE: trackPointer(false); break;
        case WM_NCMOUSEMOVE: trackPointer(true); break;
        case WM_MOUSELEAVE:
        case WM_NCMOUSELEAVE:
            if (inside_) pointerLeft();
            break;
        case WM_SETFOCUS: control_.focusEnter(FocusInput()); break;
        case WM_KILLFOCUS: control_.focusLeave(); break;
        case WM_GETOBJECT:
            if (servesAccessibility() && accessible_.answer(hwnd(), wParam, lParam, result)) return result;
            break;
        case WM_SETCURSOR:
            if (control_.cursor() == ui::Cursor::HandPoint && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        default: break;
    }
    if (handle(message, wParam, lParam, result)) return result;
    return DefSubclassProc(hwnd(), message, wParam, lParam);
}

LRESULT CALLBACK ControlWindow::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR peer) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, SubclassProc, kPeerSubclass);
        RemovePropW(window, kPeerProperty);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return Guarded(
        window, [&] { return reinterpret_cast<ControlWindow*>(peer)->process(message, wParam, lParam); },
        [&] { return DefSubclassProc(window, message, wParam, lParam); });
}

}  // namespace ui::win32
