#include "ui/win32/ChartPeer.h"

#include "ui/win32/Accessible.h"
#include "ui/win32/ChartDraw.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"
#include "ui/win32/WindowClass.h"

#include <stdexcept>

namespace ui::win32 {

namespace {

constexpr wchar_t kClassName[] = L"SorvexChart";

// BeginPaint and EndPaint around one WM_PAINT.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { EndPaint(window_, &paint_); }
    HDC dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

class ChartPeer final : public ui::ControlPeer, private AccessibleSource {
public:
    ChartPeer(ui::Chart& chart, HWND parent, PeerContext& context);
    void changed(ui::Aspect aspect) override;

private:
    // What it measures, in which unit, and the bars' values, or that there are none yet.
    std::optional<std::wstring> accessibleName(long child) const override;
    std::optional<long> accessibleRole(long) const override { return ROLE_SYSTEM_CHART; }
    std::optional<long> accessibleState(long) const override { return WindowStates(hwnd(), false) | STATE_SYSTEM_READONLY; }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HWND window, HDC dc) const;
    HWND hwnd() const { return window_.get(); }

    ui::Chart& chart_;
    PeerContext& context_;
    // The window's font, as WM_SETFONT gave it; the context owns it.
    HFONT font_ = nullptr;
    // Cut off from the chart once its window has gone.
    AccessibleServer accessible_{*this};
    ::win32::UniqueHwnd window_;
};

std::optional<std::wstring> ChartPeer::accessibleName(long child) const {
    if (child != CHILDID_SELF) return std::nullopt;
    return ::win32::Widen(chart_.accessibleName());
}

ChartPeer::ChartPeer(ui::Chart& chart, HWND parent, PeerContext& context) : chart_(chart), context_(context) {
    RegisterWindowClass(kClassName, Procedure);
    const RECT place = context_.placeOf(chart_);
    // The chart holds child windows of its own (the unit labels); it paints around them.
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (chart_.visible()) style |= WS_VISIBLE;
    const HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(context_.idOf(chart_)));
    window_.reset(CreateWindowExW(0, kClassName, ::win32::Widen(chart_.summary()).c_str(), style, place.left, place.top,
                                  place.right - place.left, place.bottom - place.top, parent, id, ModuleInstance(),
                                  this));
    if (!window_) throw std::runtime_error("cannot create the window of " + chart_.name());
    SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(context_.fontOf(chart_.font())), FALSE);
}

void ChartPeer::changed(ui::Aspect aspect) {
    if (!window_) return;
    switch (aspect) {
        case ui::Aspect::Bars:
            SetWindowTextW(hwnd(), ::win32::Widen(chart_.summary()).c_str());
            InvalidateRect(hwnd(), nullptr, FALSE);
            NotifyAccessible(EVENT_OBJECT_NAMECHANGE, hwnd());
            break;
        case ui::Aspect::Accessible: NotifyAccessible(EVENT_OBJECT_NAMECHANGE, hwnd()); break;
        case ui::Aspect::Caption:
        case ui::Aspect::Coloring: InvalidateRect(hwnd(), nullptr, FALSE); break;
        case ui::Aspect::Bounds: {
            const RECT r = context_.placeOf(chart_);
            SetWindowPos(hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
            InvalidateRect(hwnd(), nullptr, FALSE);
            break;
        }
        case ui::Aspect::FontStyle:
            SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(context_.fontOf(chart_.font())), TRUE);
            break;
        case ui::Aspect::Visible: ShowWindow(hwnd(), chart_.visible() ? SW_SHOWNA : SW_HIDE); break;
        case ui::Aspect::ZOrder:
            SetWindowPos(hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            break;
        // The chart takes no input, so only what lies inside it shows a change of enabling.
        case ui::Aspect::Enabled:
            for (ui::Control* child : chart_.children())
                if (child->peer()) child->peer()->changed(ui::Aspect::Enabled);
            break;
        default: break;
    }
}

void ChartPeer::paint(HWND window, HDC dc) const {
    RECT client{};
    GetClientRect(window, &client);
    PaintChart(dc, {client.right, client.bottom}, chart_, font_, context_.dpi());
}

LRESULT ChartPeer::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
        // WM_PAINT covers every pixel.
        case WM_ERASEBKGND: return 1;
        case WM_GETOBJECT: {
            LRESULT result = 0;
            if (accessible_.answer(window, wParam, lParam, result)) return result;
            break;
        }
        case WM_PAINT: {
            const PaintScope scope(window);
            paint(window, scope.dc());
            return 0;
        }
        // Screenshots and the themed children inside, which draw what lies behind them.
        case WM_PRINTCLIENT: paint(window, reinterpret_cast<HDC>(wParam)); return 0;
        // The layout depends on the whole size, so all of it is painted again.
        case WM_SIZE: InvalidateRect(window, nullptr, FALSE); return 0;
        case WM_NCDESTROY:
            // The parent window took this one with it; the peer no longer owns a window.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            window_.release();
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK ChartPeer::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* peer = reinterpret_cast<ChartPeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!peer) return DefWindowProcW(window, message, wParam, lParam);
    return Guarded(
        window, [&] { return peer->handle(window, message, wParam, lParam); },
        [&] { return DefWindowProcW(window, message, wParam, lParam); });
}

}  // namespace

std::unique_ptr<ui::ControlPeer> MakeChartPeer(ui::Chart& chart, HWND parent, PeerContext& context) {
    return std::make_unique<ChartPeer>(chart, parent, context);
}

}  // namespace ui::win32
