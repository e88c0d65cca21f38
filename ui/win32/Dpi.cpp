/*
 * Converts lengths between base-DPI units and the pixels of a given DPI, and asks Windows for
 * sizes that depend on the DPI. The per-DPI system functions are looked up in user32.dll once, at
 * first use; where a lookup or call yields nothing, older calls answer instead.
 */
#include "ui/win32/Dpi.h"

#include "ui/win32/SystemFunction.h"
#include "ui/win32/WindowDc.h"

namespace ui::win32 {

int Scale(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), static_cast<int>(kBaseDpi)); }

int Unscale(int value, UINT dpi) { return MulDiv(value, static_cast<int>(kBaseDpi), static_cast<int>(dpi)); }

// The far edges are the scaled origin plus the scaled size, so a control's pixel size does not
// depend on its position. At 1.5 times kBaseDpi, left 1 and width 1 each round to 2, giving a
// right edge of 4.
RECT Scale(const ui::Rect& rect, UINT dpi) {
    const int left = Scale(rect.left, dpi);
    const int top = Scale(rect.top, dpi);
    return {left, top, left + Scale(rect.width, dpi), top + Scale(rect.height, dpi)};
}

UINT DpiOf(HWND window) {
    static const auto getDpiForWindow = SystemFunction<decltype(::GetDpiForWindow)>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow) {
        // Zero means the call failed, so it falls through to the device context and finally to
        // kBaseDpi.
        if (const UINT dpi = getDpiForWindow(window)) return dpi;
    }
    const WindowDc dc(window);
    const int dpi = dc.get() ? GetDeviceCaps(dc.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

RECT OuterRect(SIZE client, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjustForDpi =
        SystemFunction<decltype(::AdjustWindowRectExForDpi)>(L"user32.dll", "AdjustWindowRectExForDpi");
    RECT rect{0, 0, client.cx, client.cy};
    if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, dpi)) AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return rect;
}

int SystemMetric(int index, UINT dpi) {
    static const auto metricForDpi =
        SystemFunction<decltype(::GetSystemMetricsForDpi)>(L"user32.dll", "GetSystemMetricsForDpi");
    return metricForDpi ? metricForDpi(index, dpi) : GetSystemMetrics(index);
}

}  // namespace ui::win32
