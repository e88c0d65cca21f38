#include "ui/win32/FormWindow.h"

#include "ui/win32/ControlWindow.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/Peers.h"
#include "win32/Utf16.h"
#include "ui/win32/WindowClass.h"
#include "win32/MessageLoop.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ui::win32 {

namespace {

constexpr wchar_t kClassName[] = L"SorvexForm";
// Clear of IDOK and IDCANCEL, which IsDialogMessageW sends for Enter and Escape.
constexpr int kFirstControlId = 100;

FormWindow* FormOfWindow(HWND window) { return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

HWND WindowOfForm(const ui::Form* form) {
    const auto* peer = form ? dynamic_cast<const FormWindow*>(form->peer()) : nullptr;
    return peer ? peer->hwnd() : nullptr;
}

RECT WorkAreaOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    return info.rcWork;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

FormWindow::FormWindow(ui::Form& form, int iconId)
    : form_(form), iconId_(iconId), window_(createWindow()), tooltips_(window_.get()) {
    dpi_ = DpiOf(hwnd());
    fitToClientSize();
    applyIcons();
    // Only now, with every member in place, does the window procedure handle messages itself.
    SetWindowLongPtrW(hwnd(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// Owned by the main form's window, so it stays above it; hidden until the form is shown.
HWND FormWindow::createWindow() const {
    RegisterWindowClass(kClassName, WindowProc);
    const HWND window = CreateWindowExW(exStyle(), kClassName, ::win32::Widen(form_.caption()).c_str(), style(), CW_USEDEFAULT,
                                        CW_USEDEFAULT, 0, 0, WindowOfForm(form_.application().mainForm()), nullptr,
                                        ModuleInstance(), nullptr);
    if (!window) throw std::runtime_error("cannot create the window of " + form_.name());
    return window;
}

FormWindow::~FormWindow() {
    if (window_) SetWindowLongPtrW(hwnd(), GWLP_USERDATA, 0);
}

DWORD FormWindow::style() const {
    DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    if (form_.borderStyle() == ui::BorderStyle::Sizeable) style |= WS_THICKFRAME;
    if (form_.maximizeBox()) style |= WS_MAXIMIZEBOX;
    return style;
}

// WS_EX_APPWINDOW replaces every other extended style bit, as the windows ask for it.
DWORD FormWindow::exStyle() const { return form_.appWindow() ? WS_EX_APPWINDOW : WS_EX_CONTROLPARENT; }

int FormWindow::idOf(const ui::Control& control) const {
    const auto it = ids_.find(&control);
    if (it == ids_.end()) throw std::logic_error("no window id for " + control.name());
    return it->second;
}

RECT FormWindow::placeOf(const ui::Control& control) const { return Scale(control.bounds(), dpi_); }

HWND FormWindow::windowOf(const ui::Control& control) const {
    if (&control == &form_) return hwnd();
    const HWND parent = control.parent() ? windowOf(*control.parent()) : nullptr;
    return parent ? GetDlgItem(parent, idOf(control)) : nullptr;
}

void FormWindow::realizeControls() {
    int id = kFirstControlId;
    for (const auto& control : form_.controls()) ids_[control.get()] = id++;
    for (const auto& control : form_.controls()) {
        const HWND parent = windowOf(*control->parent());
        control->setPeer(MakePeer(*control, parent, *this));
    }
    orderChildren(form_);
    for (const auto& control : form_.controls())
        if (!control->children().empty()) orderChildren(*control);
}

// Win32 tabs through sibling windows in their stacking order, so the controls that take part in
// tabbing go on top in tab order; the others follow, the last laid out uppermost, as the layout
// stacks them. Only containers overlap other controls, and those are brought to the front when shown.
void FormWindow::orderChildren(const ui::Control& container) {
    std::vector<const ui::Control*> order;
    for (const ui::Control* c : form_.tabOrder(container)) order.push_back(c);
    const auto& children = container.children();
    std::copy_if(children.rbegin(), children.rend(), std::back_inserter(order),
                 [](const ui::Control* c) { return c->tabOrder() < 0; });
    HWND above = HWND_TOP;
    for (const ui::Control* c : order) {
        const HWND window = windowOf(*c);
        if (!window) continue;
        SetWindowPos(window, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = window;
    }
}

void FormWindow::fitToClientSize() {
    const ui::Size client = form_.clientSize();
    const auto currentStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE));
    const auto currentExStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE));
    const RECT outer = OuterRect({Scale(client.width, dpi_), Scale(client.height, dpi_)}, currentStyle, currentExStyle, dpi_);
    SetWindowPos(hwnd(), nullptr, 0, 0, Width(outer), Height(outer),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void FormWindow::applyStyle() {
    const auto kept = static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE)) &
                      (WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
    SetWindowLongPtrW(hwnd(), GWL_STYLE, static_cast<LONG_PTR>(kept | style()));
    SetWindowLongPtrW(hwnd(), GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle()));
    fitToClientSize();
    tooltips_.setActive(form_.showHints());
}

void FormWindow::applyIcons() {
    if (iconId_ == 0) return;
    const auto load = [this](int metricX, int metricY) {
        return ::win32::UniqueHicon(static_cast<HICON>(LoadImageW(ModuleInstance(), MAKEINTRESOURCEW(iconId_), IMAGE_ICON,
                                                         SystemMetric(metricX, dpi_), SystemMetric(metricY, dpi_),
                                                         LR_DEFAULTCOLOR)));
    };
    ::win32::UniqueHicon big = load(SM_CXICON, SM_CYICON);
    ::win32::UniqueHicon small = load(SM_CXSMICON, SM_CYSMICON);
    SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    bigIcon_ = std::move(big);
    smallIcon_ = std::move(small);
}

// Centred on the main form's window when the form asks for that, also while the main form is
// hidden (the chooser hides before a checklist window opens, and keeps its place), unless it is
// minimised; else on the primary screen's work area; kept inside the work area either way.
void FormWindow::placeOnScreen() {
    const HWND mainWindow = WindowOfForm(form_.application().mainForm());
    const bool onMainForm = form_.placement() == ui::Placement::MainFormCenter && mainWindow && mainWindow != hwnd() &&
                            !IsIconic(mainWindow);
    RECT around{};
    if (onMainForm) GetWindowRect(mainWindow, &around);
    else around = WorkAreaOf(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
    const RECT work = WorkAreaOf(MonitorFromRect(&around, MONITOR_DEFAULTTOPRIMARY));
    RECT window{};
    GetWindowRect(hwnd(), &window);
    const int left = std::clamp<int>(around.left + (Width(around) - Width(window)) / 2, work.left,
                                     std::max<int>(work.left, work.right - Width(window)));
    const int top = std::clamp<int>(around.top + (Height(around) - Height(window)) / 2, work.top,
                                    std::max<int>(work.top, work.bottom - Height(window)));
    SetWindowPos(hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::applyVisible() {
    if (form_.visible()) {
        if (!placed_) placeOnScreen();
        placed_ = true;
        ShowWindow(hwnd(), SW_SHOW);
        return;
    }
    ShowWindow(hwnd(), SW_HIDE);
    if (form_.closed() && &form_ == form_.application().mainForm()) PostQuitMessage(0);
}

// A form enabled again after a modal window has closed takes the activation back: the modal
// window was hidden while this one could not yet be activated.
void FormWindow::applyEnabled() {
    EnableWindow(hwnd(), form_.enabled() ? TRUE : FALSE);
    if (form_.enabled() && IsWindowVisible(hwnd()) && !GetActiveWindow()) SetForegroundWindow(hwnd());
}

void FormWindow::changed(ui::Aspect aspect) {
    switch (aspect) {
        case ui::Aspect::Caption: SetWindowTextW(hwnd(), ::win32::Widen(form_.caption()).c_str()); break;
        case ui::Aspect::Enabled: applyEnabled(); break;
        case ui::Aspect::Visible: applyVisible(); break;
        case ui::Aspect::Style: applyStyle(); break;
        case ui::Aspect::Coloring:
            RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            break;
        default: break;
    }
}

// The modal loop gives this window keyboard navigation, mnemonics and Escape. A WM_QUIT that
// arrives meanwhile ends the loop and is posted again for the loop outside.
void FormWindow::runModal() {
    const ::win32::LoopEnd end = ::win32::RunMessageLoop([this] { return form_.closed(); }, hwnd());
    if (end.reason == ::win32::LoopEnd::Reason::Quit) PostQuitMessage(end.exitCode);
}

ui::Size FormWindow::outerSize() const {
    RECT window{};
    GetWindowRect(hwnd(), &window);
    return {Unscale(Width(window), dpi_), Unscale(Height(window), dpi_)};
}

// A timer's id is its address: unique while it lives, and checked against the form's timers
// before it is used.
void FormWindow::timerChanged(ui::Timer& timer) {
    const auto id = reinterpret_cast<UINT_PTR>(&timer);
    if (timer.enabled()) SetTimer(hwnd(), id, static_cast<UINT>(timer.interval()), nullptr);
    else KillTimer(hwnd(), id);
}

void FormWindow::tick(UINT_PTR id) {
    const auto& timers = form_.timers();
    const auto it = std::find_if(timers.begin(), timers.end(), [id](ui::Timer* t) { return reinterpret_cast<UINT_PTR>(t) == id; });
    if (it == timers.end()) {
        KillTimer(hwnd(), id);
        return;
    }
    (*it)->tick();
}

// IsDialogMessageW sends IDCANCEL for Escape and IDOK for Enter; Enter presses the focused button.
void FormWindow::command(WORD id) {
    if (id == IDCANCEL) {
        form_.pressEscape();
        return;
    }
    if (id != IDOK) return;
    if (ControlWindow* focused = ControlWindow::Of(GetFocus())) {
        const ui::Control& control = focused->control();
        const bool link = control.kind() == ui::Kind::Label && static_cast<const ui::Label&>(control).link();
        if (control.kind() == ui::Kind::Button || control.kind() == ui::Kind::OwnerDrawButton || link) focused->control().click();
    }
}

void FormWindow::rememberFocus() {
    const HWND focus = GetFocus();
    if (focus && IsChild(hwnd(), focus)) lastFocus_ = focus;
}

void FormWindow::restoreFocus() {
    const bool usable = lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd(), lastFocus_) && IsWindowVisible(lastFocus_) &&
                        IsWindowEnabled(lastFocus_);
    const HWND target = usable ? lastFocus_ : GetNextDlgTabItem(hwnd(), nullptr, FALSE);
    SetFocus(target ? target : hwnd());
}

void FormWindow::dpiChanged(UINT dpi, const RECT& suggested) {
    dpi_ = dpi;
    SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, Width(suggested), Height(suggested),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    tooltips_.setDpi(dpi_);
    applyIcons();
    for (const auto& control : form_.controls()) {
        if (!control->peer()) continue;
        control->peer()->changed(ui::Aspect::Bounds);
        control->peer()->changed(ui::Aspect::FontStyle);
    }
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void FormWindow::fill(HDC dc) {
    RECT client{};
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, brushOf(form_.color()));
}

LRESULT FormWindow::process(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ControlWindow::ReflectFromChild(message, wParam, lParam, result)) return result;
    // Our own rule for a letter several controls show; Windows' dialog rules would press the first.
    if (message == ::win32::MnemonicMessage())
        return wParam < 0x80 && IsWindowEnabled(hwnd()) && form_.pressMnemonic(static_cast<char>(wParam)) ? TRUE : FALSE;
    switch (message) {
        case WM_COMMAND:
            if (lParam == 0) command(LOWORD(wParam));
            return 0;
        case WM_ERASEBKGND: fill(reinterpret_cast<HDC>(wParam)); return 1;
        case WM_PRINTCLIENT: fill(reinterpret_cast<HDC>(wParam)); return 0;
        case WM_CLOSE: form_.close(); return 0;
        case WM_TIMER: tick(wParam); return 0;
        case WM_DPICHANGED: dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                rememberFocus();
                return 0;
            }
            if (!HIWORD(wParam)) restoreFocus();
            return 0;
        case WM_SETFOCUS: restoreFocus(); return 0;
        // High contrast switched on or off, or another scheme: what we paint ourselves follows.
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
        case WM_THEMECHANGED:
            RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            return DefWindowProcW(hwnd(), message, wParam, lParam);
        default: return DefWindowProcW(hwnd(), message, wParam, lParam);
    }
}

LRESULT CALLBACK FormWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    FormWindow* self = FormOfWindow(window);
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    return Guarded(
        window, [&] { return self->process(message, wParam, lParam); },
        [&] { return DefWindowProcW(window, message, wParam, lParam); });
}

}  // namespace ui::win32
