// The checklist frame's busy state on the real platform, seen through the QQ2008 window: an
// installation of its own, large enough that a Go run lasts seconds under Wine, so the busy panel
// can be looked at while the run goes: in front of the charts, placed from the window's outer size,
// its bar bouncing, Go and the checklist disabled while Browse and the selection buttons stay
// usable; then the result box with Go still disabled, and the window idle again once it closes.
// Then a sweep of tens of thousands of files, through which the window must keep answering.

#include "driver/text.h"
#include "installation.h"
#include "sorvex_app.h"
#include "window_probe.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kInstall = "C:\\BusyQQ2008";

// The bulk lies in a folder no category names, so it survives every run and is laid only once;
// every run still walks it twice, since the whole installation folder is measured.
const std::string kBulk = kInstall + "\\Resource";
constexpr int kBulkFolders = 400;
constexpr int kBulkFilesPerFolder = 250;
// Written last, once the bulk is complete; named by its shape, so a bulk of another shape is laid again.
const std::string kBulkLaid =
    kBulk + "\\laid-" + std::to_string(kBulkFolders) + "x" + std::to_string(kBulkFilesPerFolder) + ".txt";
// The shared cache the recommended ticks empty, laid again before every run.
constexpr int kCacheFolders = 4;
constexpr int kCacheFilesPerFolder = 25;
constexpr int kCacheFiles = kCacheFolders * kCacheFilesPerFolder;

std::string Numbered(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

using e2e::Exists;
using e2e::MakeFolder;

void PutFile(const std::string& path, std::size_t bytes) { e2e::PutFile(path, std::string(bytes, 'x')); }

// The shared cache the recommended ticks empty, `folders` x `filesPerFolder` files of 4 KiB.
void LayCache(int folders, int filesPerFolder) {
    const std::string cache = kInstall + "\\QQFileCache";
    MakeFolder(cache);
    for (int folder = 0; folder < folders; ++folder) {
        const std::string path = cache + "\\" + Numbered(folder);
        MakeFolder(path);
        for (int file = 0; file < filesPerFolder; ++file) PutFile(path + "\\c" + Numbered(file) + ".tmp", 4096);
    }
}

void LayInstallation() {
    MakeFolder(kInstall);
    PutFile(kInstall + "\\QQ.exe", 1024);
    if (!Exists(kBulkLaid)) {
        MakeFolder(kBulk);
        for (int folder = 0; folder < kBulkFolders; ++folder) {
            const std::string path = kBulk + "\\" + Numbered(folder);
            MakeFolder(path);
            for (int file = 0; file < kBulkFilesPerFolder; ++file) PutFile(path + "\\r" + Numbered(file) + ".dat", 0);
        }
        PutFile(kBulkLaid, 0);
    }
    LayCache(kCacheFolders, kCacheFilesPerFolder);
}

void RegisterInstallation() { e2e::SetRegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\TENCENT\\QQ", "Install", kInstall); }

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

int Scaled(int pixels) {
    const char* dpiText = std::getenv("SORVEX_DPI");
    return MulDiv(pixels, dpiText ? std::atoi(dpiText) : 96, 96);
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// True when `upper` lies above `lower` among their parent's children.
bool InFrontOf(HWND upper, HWND lower) {
    for (HWND h = GetWindow(upper, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
        if (h == lower) return true;
    return false;
}

TEST(ChecklistWindow, GoShowsTheBusyPanelUntilTheResultBoxAndLeavesTheWindowIdleAfterIt) {
    const Clock::time_point laying = Clock::now();
    LayInstallation();
    RegisterInstallation();
    std::printf("installation laid in %.1f s\n", SecondsSince(laying));

    auto app = e2e::StartSorvex();
    const e2e::Window frame = e2e::OpenChecklistWindow(app, "QQ2008所产生的垃圾文件", "——QQ2008垃圾文件清理");
    ASSERT_EQ(frame.controlOfClass("Edit", 0).text(), kInstall);

    const e2e::Control go = frame.control("Button", "开始清理(&Go)");
    const e2e::Control checklist = frame.controlOfClass("ListBox", 0);
    const HWND checklistBox = GetParent(checklist.handle());  // categoryGroup
    const e2e::Control notice = frame.control("Static", "清理中，请耐心等候。");
    const e2e::Control bar = frame.controlOfClass("msctls_progress32", 0);
    const e2e::Element panel(GetParent(bar.handle()));
    const e2e::Control pages = frame.controlOfClass("SysTabControl32", 0);
    ASSERT_TRUE(e2e::sameClassName(panel.className(), "SorvexPanel"));
    ASSERT_EQ(GetParent(GetParent(notice.handle())), panel.handle()) << "the notice sits in the panel's group box";
    // Controls a run leaves usable.
    const e2e::Control usable[] = {frame.control("Button", "浏览(&V)"), frame.control("Button", "推荐(&G)"),
                                   frame.control("Button", "全选(&A)"), frame.control("Button", "全不选(&N)"),
                                   frame.control("Button", "在线帮助(&H)"), pages};

    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(bar.send(PBM_GETRANGE, FALSE), 100);
    e2e::saveScreenshot(frame, e2e::screenshotPath("frame_before_go"));

    go.click();
    const e2e::MessageBoxWindow confirmation = e2e::waitForMessageBox(app.process.id());
    ASSERT_EQ(confirmation.caption(), "提示");
    confirmation.press(IDYES);
    const Clock::time_point running = Clock::now();
    ASSERT_TRUE(notice.waitShown()) << "the busy panel never appeared";

    // Busy: Go and the checklist take no input; everything else does.
    EXPECT_FALSE(IsWindowEnabled(go.handle()));
    EXPECT_FALSE(IsWindowEnabled(checklistBox));
    EXPECT_FALSE(checklist.isEnabled());
    for (const e2e::Control& control : usable) EXPECT_TRUE(control.isEnabled()) << control.text();

    // Placed from the window's outer size, frame and title bar included, though its place is
    // counted from the client area's corner; from the client size it would sit higher by half
    // the title bar and the frame.
    const RECT outer = frame.rect();
    const RECT place = panel.rect();
    RECT client{};
    GetClientRect(frame.handle(), &client);
    POINT corner{0, 0};
    ClientToScreen(frame.handle(), &corner);
    EXPECT_NEAR(Width(place), Scaled(350), 1);
    EXPECT_NEAR(Height(place), Scaled(129), 1);
    EXPECT_NEAR(place.left - corner.x, (Width(outer) - Width(place)) / 2, 1);
    EXPECT_NEAR(place.top - corner.y, (Height(outer) - Height(place)) / 2, 1);
    EXPECT_GT((Height(outer) - client.bottom) / 2, 1) << "client and outer centring cannot be told apart";
    EXPECT_TRUE(InFrontOf(panel.handle(), pages.handle())) << "the panel is behind the charts";

    // The bar bounces on the timer while the folders are walked: a fifth of its way within a
    // moment, which also shows it well filled in the picture.
    const LRESULT first = bar.send(PBM_GETPOS);
    EXPECT_TRUE(e2e::poll([&] { return std::abs(bar.send(PBM_GETPOS) - first) >= 20; }, 5s))
        << "the bar went from " << first << " only to " << bar.send(PBM_GETPOS);
    e2e::saveScreenshotNow(frame, e2e::screenshotPath("frame_busy"));
    // Everything above was seen during the run, not after it.
    ASSERT_TRUE(panel.isVisible()) << "the run ended before the busy state was checked; lay more files";
    ASSERT_FALSE(e2e::findMessageBox(app.process.id()));

    const e2e::MessageBoxWindow result = e2e::waitForMessageBox(app.process.id(), 120s);
    std::printf("the run lasted %.1f s\n", SecondsSince(running));
    EXPECT_EQ(result.caption(), "清理完毕！");
    EXPECT_TRUE(result.text().starts_with("一共删除了 " + std::to_string(kCacheFiles) + " 个文件。\r\n")) << result.text();
    // Reporting: the panel is gone, but Go and the checklist stay disabled until the box closes.
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(IsWindowEnabled(go.handle()));
    EXPECT_FALSE(IsWindowEnabled(checklistBox));
    result.press(IDOK);

    // Go comes back first and the checklist just after it.
    e2e::poll([&] { return go.isEnabled() && checklist.isEnabled(); });
    EXPECT_TRUE(go.isEnabled());
    EXPECT_TRUE(checklist.isEnabled());
    EXPECT_FALSE(panel.isVisible());
    e2e::saveScreenshot(frame, e2e::screenshotPath("frame_after_go"));
    frame.close();
    EXPECT_TRUE(frame.waitGone());
}

// Under Wine a sweep deletes a few thousand files a second, so this one lasts seconds; all along
// the window answers and its bar keeps moving. The bound is what a hang breaks, well inside the
// five seconds after which Windows calls a window hung, not how fast a loaded machine answers:
// scripts/bench.sh measures that (the probes' p50, p99 and slowest).
TEST(ChecklistWindow, TheWindowAnswersAndItsBarMovesThroughoutALargeSweep) {
    constexpr int kFolders = 200;
    constexpr int kFilesPerFolder = 150;
    constexpr std::chrono::milliseconds kHangBound = 1s;
    LayInstallation();
    const e2e::ProbedSweep probed = e2e::ProbeLargeSweep(kInstall, kFolders, kFilesPerFolder, kHangBound);
    const auto slowest = std::max_element(probed.answers.begin(), probed.answers.end());
    std::printf("%zu probes answered, %d not within %lld ms, slowest %lld us, the bar moved %d times, stood still %lld ms at most\n",
                probed.answers.size(), probed.unanswered, static_cast<long long>(kHangBound.count()),
                static_cast<long long>(slowest == probed.answers.end() ? 0 : slowest->count()), probed.barMoves,
                static_cast<long long>(probed.longestStill.count()));
    EXPECT_GE(probed.answers.size() + probed.unanswered, 50u) << "the run was too short to tell; lay more files";
    EXPECT_EQ(probed.unanswered, 0) << "the window did not answer within a second " << probed.unanswered << " times";
    EXPECT_GE(probed.barMoves, 2) << "the bar stood still";
    EXPECT_LT(probed.longestStill, kHangBound) << "the bar stood still for a second";
    EXPECT_TRUE(probed.result.starts_with("一共删除了 " + std::to_string(kFolders * kFilesPerFolder) + " 个文件。\r\n"))
        << probed.result;
}

}  // namespace
