// Sorvex.exe under a high-contrast scheme (High Contrast Black's colours, written to the prefix's
// registry before the program starts; Wine 8 cannot switch the high-contrast flag itself, so the
// program is seen taking the system's colours for the scheme's light window text): every window
// is saved as a screenshot, and every text in it is checked against the colours on screen, not
// only by eye. What the program paints itself (the welcome card, the charts, the busy panel) must
// show the scheme's colours rather than its own fixed ones.

#include "driver/text.h"
#include "sorvex_app.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// High Contrast Black, as Windows ships it.
const std::pair<const wchar_t*, const wchar_t*> kScheme[] = {
    {L"Window", L"0 0 0"},           {L"WindowText", L"255 255 255"},    {L"ButtonFace", L"0 0 0"},
    {L"ButtonText", L"255 255 255"}, {L"Highlight", L"26 235 255"},      {L"HighlightText", L"0 0 0"},
    {L"GrayText", L"63 242 63"},     {L"HotTrackingColor", L"255 255 0"}, {L"InfoWindow", L"0 0 0"},
    {L"InfoText", L"255 255 255"},   {L"ButtonShadow", L"128 128 128"},  {L"ButtonHilight", L"255 255 255"},
    {L"ButtonLight", L"255 255 255"}, {L"ButtonDkShadow", L"255 255 255"}, {L"Menu", L"0 0 0"},
    {L"MenuText", L"255 255 255"},   {L"WindowFrame", L"255 255 255"},   {L"Scrollbar", L"0 0 0"},
};
constexpr COLORREF kBlack = RGB(0, 0, 0);

void SetValues(const wchar_t* keyPath, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr), ERROR_SUCCESS);
    const win32::UniqueHkey closing(key);
    for (const auto& [name, value] : values)
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                 static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
}

// The scheme's colours, and no visual style: Windows turns the styles off in high-contrast mode,
// so the system's own controls draw with the scheme too.
void UseHighContrastScheme() {
    SetValues(L"Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", {{L"ThemeActive", L"0"}});
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Colors", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const win32::UniqueHkey closing(key);
    for (const auto& [name, value] : kScheme)
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                 static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
}

// What the screen shows of a rectangle, one COLORREF per pixel.
std::vector<COLORREF> ScreenPixels(RECT r) {
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const win32::UniqueMemoryDc memory(CreateCompatibleDC(screen));
    const win32::UniqueHbitmap bitmap(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    std::vector<COLORREF> pixels;
    if (memory && bitmap && bits) {
        const HGDIOBJ old = SelectObject(memory.get(), bitmap.get());
        BitBlt(memory.get(), 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
        SelectObject(memory.get(), old);
        const auto* quads = static_cast<const RGBQUAD*>(bits);
        for (int i = 0; i < width * height; ++i) pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
    }
    ReleaseDC(nullptr, screen);
    return pixels;
}

double Luminance(COLORREF c) {
    const auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF MostCommon(const std::vector<COLORREF>& pixels) {
    std::map<COLORREF, int> counts;
    for (COLORREF p : pixels) ++counts[p];
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
}

std::string Describe(COLORREF c) {
    return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c));
}

// Every shown control with something to read stands out from what it is drawn on: its text's
// strongest pixel against its commonest one (its background) reaches 4.5:1, the guidelines' mark
// for text. And nothing shows a light surface: the scheme's window and face are black.
void ExpectEveryTextReadable(const e2e::Window& window, const std::string& name) {
    e2e::saveScreenshot(window, e2e::screenshotPath("high_contrast_" + name));
    for (const e2e::Control& c : window.controls()) {
        if (!c.isVisible()) continue;
        const std::string className = c.className();
        const bool readable = !c.text().empty() || e2e::sameClassName(className, "ListBox") ||
                              e2e::sameClassName(className, "SysListView32") || e2e::sameClassName(className, "SorvexChart");
        if (!readable || e2e::sameClassName(className, "SorvexPanel") || e2e::sameClassName(className, "SorvexTabPage")) continue;
        // Inside its frame, so a border does not pass for text.
        RECT inside = c.rect();
        InflateRect(&inside, -3, -3);
        const std::vector<COLORREF> pixels = ScreenPixels(inside);
        if (pixels.empty()) continue;
        const COLORREF background = MostCommon(pixels);
        double strongest = 1;
        for (COLORREF p : pixels) strongest = std::max(strongest, Contrast(p, background));
        EXPECT_GE(strongest, 4.5) << name << ": " << className << " \"" << c.text() << "\" on " << Describe(background);
        if (!e2e::sameClassName(className, "Button")) {
            EXPECT_EQ(background, kBlack) << name << ": " << className << " \"" << c.text() << "\" is drawn on "
                                          << Describe(background);
        }
    }
}

TEST(HighContrast, EveryWindowShowsEveryTextReadableInTheSchemesColours) {
    UseHighContrastScheme();
    auto app = e2e::StartSorvex();
    e2e::moveMouseTo({0, 0});
    ASSERT_TRUE(e2e::poll([&] { return app.chooser.isVisible(); }));
    ExpectEveryTextReadable(app.chooser, "chooser");

    const e2e::Window cleaner = e2e::OpenChecklistWindow(app, "QQ2008所产生的垃圾文件", "——QQ2008垃圾文件清理");
    // The busy panel, held where it stands while Browse's dialog is open.
    e2e::PressGoAndConfirm(app, cleaner);
    e2e::WhileRunPaused(app, cleaner, [&] {
        // The folder dialog goes aside, off the busy panel.
        for (const e2e::Window& w : e2e::topLevelWindows(app.process.id()))
            if (w.isVisible() && e2e::sameClassName(w.className(), "#32770"))
                SetWindowPos(w.handle(), nullptr, 0, GetSystemMetrics(SM_CYSCREEN) - 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        const e2e::Control busy = cleaner.control("Static", "清理中，请耐心等候。");
        const std::vector<COLORREF> pixels = ScreenPixels(busy.rect());
        const COLORREF background = MostCommon(pixels);
        double strongest = 1;
        for (COLORREF p : pixels) strongest = std::max(strongest, Contrast(p, background));
        EXPECT_GE(strongest, 4.5) << "the busy text on " << Describe(background);
        e2e::saveScreenshotNow(cleaner, e2e::screenshotPath("high_contrast_busy"));
    });
    e2e::WaitForResult(app).press(IDOK);
    ExpectEveryTextReadable(cleaner, "qq2008");

    cleaner.control("Button", "预览(&P)").click();
    const e2e::Window preview = e2e::waitForWindowStartingWith(std::string(e2e::kAppTitle) + "——QQ2008垃圾文件清理——清理预览",
                                                               app.process.id(), std::chrono::seconds(60));
    ExpectEveryTextReadable(preview, "preview");
    preview.close();
    ASSERT_TRUE(preview.waitGone());
    const e2e::Window live = e2e::ReopenChooserForQqLive(app, cleaner);
    ExpectEveryTextReadable(live, "qqlive");
    live.close();
}

}  // namespace
