// The chart's window on the real platform: its text for screen readers and automation, the
// colours and gradient of its bars as the screen shows them, the unit label it hosts, and a
// screenshot of the before/after pairs to look at.

#include "driver/poll.h"
#include "driver/screenshot.h"
#include "driver/window.h"
#include "ui/ChartLayout.h"
#include "ui/Controls.h"
#include "ui/win32/ChartPeer.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/WindowDc.h"
#include "win32/GdiSelection.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using ui::win32::Scale;
using win32::UniqueHwnd;

// A chart filling a tab page of a cleaner window, at 96 dpi.
constexpr ui::Rect kPage{0, 0, 345, 219};
// The unit label the cleaner windows place inside kilobyteChart.
constexpr ui::Rect kUnitLabel{281, 80, 48, 13};
constexpr ui::Color kRed = 255;
constexpr ui::Color kGreen = 65280;

// What the form window gives its peers, for a chart that lives in a plain window of the test.
class TestContext : public ui::win32::PeerContext {
public:
    explicit TestContext(UINT dpi) : dpi_(dpi) {}
    int idOf(const ui::Control&) const override { return 1; }
    UINT dpi() const override { return dpi_; }
    RECT placeOf(const ui::Control& control) const override { return Scale(control.bounds(), dpi_); }
    HFONT fontOf(const ui::Font& font) override { return fonts_.get(font, dpi_); }

private:
    UINT dpi_;
    ui::win32::FontCache fonts_;
};

// Handles what has arrived for the test's windows (paints above all).
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

COLORREF ScreenPixel(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    const HDC screen = GetDC(nullptr);
    const COLORREF color = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return color;
}

std::string Describe(COLORREF c) {
    return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c));
}

class ChartPeerTest : public testing::Test {
protected:
    // One host window for all the tests: under Wine without a window manager a top-level window
    // takes seconds to go away.
    static void SetUpTestSuite() {
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        WNDCLASSEXW host{};
        host.cbSize = sizeof host;
        host.lpfnWndProc = DefWindowProcW;
        host.hInstance = GetModuleHandleW(nullptr);
        host.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        host.lpszClassName = L"ChartPeerTestHost";
        RegisterClassExW(&host);
        window_ = CreateWindowExW(WS_EX_TOPMOST, host.lpszClassName, L"图表", WS_POPUP | WS_VISIBLE, 40, 40, 100, 100,
                                  nullptr, nullptr, host.hInstance, nullptr);
        dpi_ = ui::win32::DpiOf(window_);
        const RECT page = Scale(kPage, dpi_);
        SetWindowPos(window_, nullptr, 0, 0, page.right, page.bottom, SWP_NOMOVE | SWP_NOZORDER);
    }
    static void TearDownTestSuite() { DestroyWindow(window_); }

    ChartPeerTest() {
        chart_.setBounds(kPage);
        chart_.setTitle("清理前后文件数量对比柱状图-单位：KB");
        chart_.setPeer(ui::win32::MakeChartPeer(chart_, window_, context_));
        chartWindow_ = FindWindowExW(window_, nullptr, L"SorvexChart", nullptr);
    }

    std::string windowText() const {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(chartWindow_)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(chartWindow_, text.data(), static_cast<int>(text.size()))));
        return win32::Narrow(text);
    }

    // Where the chart has put its parts, measured with the font its window was given.
    ui::ChartLayout layout() const {
        const ui::win32::WindowDc windowDc(chartWindow_);
        const HDC dc = windowDc.get();
        const win32::GdiSelection selectedFont(
            dc, reinterpret_cast<HGDIOBJ>(SendMessageW(chartWindow_, WM_GETFONT, 0, 0)));
        RECT client{};
        GetClientRect(chartWindow_, &client);
        ui::ChartLayout placed = ui::LayOutChart(
            {client.right, client.bottom}, static_cast<int>(dpi_), chart_.title(), chart_.bars(), [dc](std::string_view text) {
                const std::wstring wide = win32::Widen(text);
                SIZE size{};
                GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
                return ui::Size{size.cx, size.cy};
            });
        return placed;
    }

    // The screen shows the chart's pixel at x, y satisfying `holds`, within a deadline.
    template <typename Holds>
    void expectPixel(int x, int y, Holds holds, const char* what) const {
        COLORREF seen = CLR_INVALID;
        e2e::poll([&] {
            Pump();
            seen = ScreenPixel(chartWindow_, x, y);
            return holds(seen);
        }, std::chrono::seconds(5));
        EXPECT_TRUE(holds(seen)) << what << " at " << x << "," << y << " is " << Describe(seen);
    }

    void repaint() const { RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW); }

    static inline HWND window_ = nullptr;
    static inline UINT dpi_ = 96;
    TestContext context_{dpi_};
    ui::Chart chart_{"kilobyteChart"};
    HWND chartWindow_ = nullptr;
};

TEST_F(ChartPeerTest, IsAChildWindowOfItsOwnClassThatHostsChildren) {
    ASSERT_NE(chartWindow_, nullptr);
    EXPECT_EQ(GetDlgCtrlID(chartWindow_), 1);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(chartWindow_, GWL_STYLE));
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_TRUE(style & WS_CLIPCHILDREN);
    RECT client{};
    GetClientRect(chartWindow_, &client);
    EXPECT_EQ(client.right, Scale(kPage.width, dpi_));
    EXPECT_EQ(client.bottom, Scale(kPage.height, dpi_));
}

TEST_F(ChartPeerTest, WindowTextFollowsTheBars) {
    EXPECT_EQ(windowText(), "");
    chart_.addBar(123, "清理前", kRed);
    EXPECT_EQ(windowText(), "清理前: 123");
    chart_.addBar(5e9, "清理后", kGreen);
    EXPECT_EQ(windowText(), "清理前: 123\n清理后: 5000000000");
    EXPECT_EQ(windowText(), chart_.summary());
    chart_.clearSeries();
    EXPECT_EQ(windowText(), "");
}

TEST_F(ChartPeerTest, FollowsItsBoundsAndVisibility) {
    chart_.setBounds({0, 0, 200, 150});
    RECT client{};
    GetClientRect(chartWindow_, &client);
    EXPECT_EQ(client.right, Scale(200, dpi_));
    EXPECT_EQ(client.bottom, Scale(150, dpi_));
    chart_.setVisible(false);
    EXPECT_FALSE(IsWindowVisible(chartWindow_));
    chart_.setVisible(true);
    EXPECT_TRUE(IsWindowVisible(chartWindow_));
}

// Colour values are 0x00BBGGRR: 255 is red and 65280 green. Each bar runs from a light tint at the
// top to its own colour at the bottom, inside a black outline.
bool Full(int v) { return v >= 235; }
bool Faint(int v) { return v <= 40; }
bool Pale(int v) { return v >= 110; }
bool Black(COLORREF c) { return c == RGB(0, 0, 0); }

TEST_F(ChartPeerTest, PaintsGradientBarsInTheirColours) {
    chart_.addBar(123, "清理前", kRed);
    chart_.addBar(80, "清理后", kGreen);
    repaint();
    const ui::ChartLayout placed = layout();
    const int inset = Scale(3, dpi_);

    const ui::ChartBox red = placed.bars[0].bar;
    const int redX = (red.left + red.right) / 2;
    expectPixel(redX, red.bottom - inset, [](COLORREF c) { return Full(GetRValue(c)) && Faint(GetGValue(c)) && Faint(GetBValue(c)); },
                "the red bar's foot");
    expectPixel(redX, red.top + inset, [](COLORREF c) { return Full(GetRValue(c)) && Pale(GetGValue(c)) && Pale(GetBValue(c)); },
                "the red bar's top");

    const ui::ChartBox green = placed.bars[1].bar;
    const int greenX = (green.left + green.right) / 2;
    expectPixel(greenX, green.bottom - inset, [](COLORREF c) { return Faint(GetRValue(c)) && Full(GetGValue(c)) && Faint(GetBValue(c)); },
                "the green bar's foot");
    expectPixel(greenX, green.top + inset, [](COLORREF c) { return Pale(GetRValue(c)) && Full(GetGValue(c)) && Pale(GetBValue(c)); },
                "the green bar's top");

    for (const ui::ChartBarPlace& place : placed.bars) {
        expectPixel(place.bar.left, (place.bar.top + place.bar.bottom) / 2, Black, "a bar's outline");
        expectPixel(place.calloutFrom.x, (place.calloutFrom.y + place.calloutTo.y) / 2, Black, "a callout line");
        expectPixel(place.mark.left + Scale(2, dpi_), (place.mark.top + place.mark.bottom) / 2,
                    [](COLORREF c) { return c == GetSysColor(COLOR_INFOBK); }, "a mark's face");
    }
}

// An empty or all-zero chart still shows its value axis, 0 to 1.
TEST_F(ChartPeerTest, ShowsAnAxisWithoutBars) {
    repaint();
    const ui::ChartLayout placed = layout();
    ASSERT_EQ(placed.axis.max, 1);
    expectPixel(placed.plot.left, (placed.plot.top + placed.plot.bottom) / 2, Black, "the value axis");
    expectPixel((placed.plot.left + placed.plot.right) / 2, (placed.ticks[0].y + placed.ticks[1].y) / 2,
                [](COLORREF c) { return c == RGB(255, 255, 255); }, "the plot between grid lines");
}

// The unit label is a child window of the chart: it shows over the chart, and stays in view when
// a new bar repaints the chart.
TEST_F(ChartPeerTest, PaintsAroundTheLabelsInside) {
    chart_.addBar(10, "清理前", kRed);
    chart_.addBar(10, "清理后", kGreen);
    const RECT place = Scale(kUnitLabel, dpi_);
    const UniqueHwnd label(CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_BLACKRECT, place.left,
                                           place.top, place.right - place.left, place.bottom - place.top, chartWindow_,
                                           nullptr, GetModuleHandleW(nullptr), nullptr));
    repaint();
    const int x = (place.left + place.right) / 2;
    const int y = (place.top + place.bottom) / 2;
    // The label's own colour (the frame colour), never what the chart paints there.
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    expectPixel(x, y, [&](COLORREF c) { return c != CLR_INVALID && c != background; }, "the label");
    const COLORREF shown = ScreenPixel(chartWindow_, x, y);

    chart_.clearSeries();
    chart_.addBar(100, "清理前", kRed);
    chart_.addBar(10, "清理后", kGreen);
    UpdateWindow(chartWindow_);
    // Once the screen shows the taller bar, it shows all of the chart's new painting.
    const ui::ChartBox taller = layout().bars[0].bar;
    expectPixel((taller.left + taller.right) / 2, taller.top + Scale(3, dpi_), [](COLORREF c) { return Full(GetRValue(c)) && GetBValue(c) < 250; },
                "the taller bar");
    const COLORREF after = ScreenPixel(chartWindow_, x, y);
    EXPECT_EQ(after, shown) << "the label after the chart's repaint is " << Describe(after);
}

// For people to look at: kilobyteChart after a run, with its unit label, as the cleaner windows show it.
TEST_F(ChartPeerTest, Screenshot) {
    chart_.addBar(48213, "清理前", kRed);
    chart_.addBar(9120, "清理后", kGreen);
    const RECT place = Scale(kUnitLabel, dpi_);
    const UniqueHwnd label(CreateWindowExW(0, L"STATIC", L"单位：KB", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, place.left, place.top,
                                           place.right - place.left, place.bottom - place.top, chartWindow_, nullptr,
                                           GetModuleHandleW(nullptr), nullptr));
    SendMessageW(label.get(), WM_SETFONT, SendMessageW(chartWindow_, WM_GETFONT, 0, 0), FALSE);
    repaint();
    const ui::ChartLayout placed = layout();
    const ui::ChartBox bar = placed.bars[0].bar;
    expectPixel((bar.left + bar.right) / 2, bar.bottom - Scale(3, dpi_), [](COLORREF c) { return Full(GetRValue(c)); },
                "the red bar's foot");
    e2e::saveScreenshot(e2e::Element(window_), e2e::screenshotPath("chart_peer_" + std::to_string(dpi_) + "dpi"));
}

}  // namespace
