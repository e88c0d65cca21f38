#include "ui/win32/Containers.h"

#include "ui/Controls.h"
#include "ui/win32/Colors.h"
#include "ui/win32/Theme.h"
#include "ui/win32/WindowClass.h"
#include "win32/GdiSelection.h"

#include <commctrl.h>

namespace ui::win32 {

namespace {

constexpr int kCaptionIndent = 8;
constexpr int kCaptionPadding = 2;

const wchar_t* ClassOf(ui::Kind kind) {
    switch (kind) {
        case ui::Kind::GroupBox: return L"SorvexGroupBox";
        case ui::Kind::Panel: return L"SorvexPanel";
        default: return L"SorvexTabPage";
    }
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* RegisteredClassOf(ui::Kind kind) {
    const wchar_t* name = ClassOf(kind);
    RegisterWindowClass(name, ContainerProc);
    return name;
}

}  // namespace

ContainerPeer::ContainerPeer(ui::Control& container, HWND parent, FormContext& context) : ControlWindow(container, context) {
    create(parent, {.className = RegisteredClassOf(container.kind()),
                    .style = WS_CLIPCHILDREN,
                    .exStyle = WS_EX_CONTROLPARENT,
                    .focusable = false});
}

void ContainerPeer::update(ui::Aspect aspect) {
    // The frame and caption are drawn here, in the enabled or disabled look.
    if (aspect == ui::Aspect::Enabled || aspect == ui::Aspect::Style || aspect == ui::Aspect::Caption)
        InvalidateRect(hwnd(), nullptr, TRUE);
}

bool ContainerPeer::handle(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(hwnd(), &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, context().brushOf(control().color()));
            result = 1;
            return true;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(hwnd(), &ps);
            paint(dc);
            EndPaint(hwnd(), &ps);
            result = 0;
            return true;
        }
        // Themed children draw their parent's background behind their rounded corners this way.
        case WM_PRINTCLIENT: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            RECT client{};
            GetClientRect(hwnd(), &client);
            FillRect(dc, &client, context().brushOf(control().color()));
            paint(dc);
            result = 0;
            return true;
        }
        // A multi-line edit inside posts WM_CLOSE to its parent on Escape; a container is no
        // dialog to be closed that way.
        case WM_CLOSE: result = 0; return true;
        default: return false;
    }
}

void ContainerPeer::paint(HDC dc) {
    RECT client{};
    GetClientRect(hwnd(), &client);
    if (control().kind() == ui::Kind::GroupBox) paintGroupBox(dc, client);
    if (control().kind() == ui::Kind::Panel) paintPanel(dc, client);
}

void ContainerPeer::paintGroupBox(HDC dc, const RECT& client) {
    const ::win32::GdiSelection selectedFont(dc, font());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const std::wstring caption = windowText();
    RECT captionRect{client.left + scale(kCaptionIndent), client.top, client.left + scale(kCaptionIndent),
                     client.top + metrics.tmHeight};
    if (!caption.empty()) {
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &captionRect, DT_SINGLELINE | DT_CALCRECT);
        captionRect.right += 2 * scale(kCaptionPadding);
    }
    RECT frame = client;
    frame.top += metrics.tmHeight / 2;
    const bool enabled = IsWindowEnabled(hwnd()) != FALSE;
    const int saved = SaveDC(dc);
    if (!caption.empty()) ExcludeClipRect(dc, captionRect.left, captionRect.top, captionRect.right, captionRect.bottom);
    DrawGroupFrame(hwnd(), dc, frame, enabled);
    RestoreDC(dc, saved);
    if (!caption.empty()) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, enabled ? ToColorRef(control().font().color) : GetSysColor(COLOR_GRAYTEXT));
        RECT textRect = captionRect;
        textRect.left += scale(kCaptionPadding);
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect, DT_SINGLELINE);
    }
}

void ContainerPeer::paintPanel(HDC dc, const RECT& client) {
    const auto& panel = static_cast<const ui::Panel&>(control());
    RECT edge = client;
    DrawEdge(dc, &edge, panel.bevelLowered() ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
    const std::wstring caption = windowText();
    if (caption.empty()) return;
    const ::win32::GdiSelection selectedFont(dc, font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColorRef(control().font().color));
    RECT textRect = client;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace ui::win32
