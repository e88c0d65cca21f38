// The chooser on the real platform: its title and captions, the hover texts, and each cleaner
// window opened and closed with the chooser hidden or kept on screen.

#include "sorvex_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string kTitle = e2e::kAppTitle;
const char* const kButtons[] = {"QQ2008所产生的垃圾文件", "QQLive所产生的缓存文件", "QQ游戏所产生的垃圾文件",
                                "QQ2009所产生的垃圾文件"};

// The label that shows the welcome text: the static whose text starts with it.
e2e::Control WelcomeLabel(const e2e::Window& chooser) {
    for (const e2e::Control& c : chooser.controls())
        if (e2e::sameClassName(c.className(), "Static") && c.text().starts_with("欢迎使用")) return c;
    throw e2e::Error("no welcome label");
}

TEST(Chooser, ShowsItsVersionedTitleCaptionsAndWelcome) {
    auto app = e2e::StartSorvex();
    EXPECT_EQ(app.chooser.title(), "Sorvex  Ver.2.0.0.221");
    for (const char* caption : kButtons) EXPECT_TRUE(app.chooser.findControl("Button", caption)) << caption;
    // The group box is a container window of our own class; what matters is its caption.
    const auto controls = app.chooser.controls();
    EXPECT_TRUE(std::any_of(controls.begin(), controls.end(),
                            [](const e2e::Control& c) { return c.text() == "请选择您要清理的项目"; }));
    EXPECT_TRUE(app.chooser.findControl("Static", "点这里访问作者博客"));
    const std::string welcome = WelcomeLabel(app.chooser).text();
    EXPECT_TRUE(welcome.starts_with("欢迎使用"s + kTitle + " 版。\r作者联系方式：\rQQ:")) << welcome;
    EXPECT_TRUE(welcome.ends_with("\r如果您有意见或者建议，可以联系作者。")) << welcome;
    // Laid out at 96 dpi and scaled by the screen's: the client area keeps its proportions.
    const char* dpiText = std::getenv("SORVEX_DPI");
    const int dpi = dpiText ? std::atoi(dpiText) : 96;
    RECT client{};
    GetClientRect(app.chooser.handle(), &client);
    EXPECT_NEAR(client.right, MulDiv(414, dpi, 96), 1);
    EXPECT_NEAR(client.bottom, MulDiv(255, dpi, 96), 1);
    e2e::saveScreenshot(app.chooser, e2e::screenshotPath("chooser_" + std::to_string(dpi) + "dpi"));
}

TEST(Chooser, HoverShowsTheDescriptionAndLeavingBringsTheWelcomeBack) {
    auto app = e2e::StartSorvex();
    const e2e::Control label = WelcomeLabel(app.chooser);
    const std::string welcome = label.text();
    app.chooser.control("Button", "QQ2008所产生的垃圾文件").hover();
    EXPECT_TRUE(label.waitText("清理QQ2008所产生的垃圾文件。")) << label.text();
    label.hover();
    EXPECT_TRUE(label.waitText(welcome)) << label.text();
    app.chooser.control("Button", "QQLive所产生的缓存文件").hover();
    EXPECT_TRUE(label.waitText("清理QQLive所产生的缓存文件。")) << label.text();
}

TEST(Chooser, TheChecklistWindowsHideTheChooserUntilTheyClose) {
    auto app = e2e::StartSorvex();
    const std::pair<const char*, const char*> cases[] = {
        {"QQ2008所产生的垃圾文件", "——QQ2008垃圾文件清理"},
        {"QQ游戏所产生的垃圾文件", "——QQ游戏垃圾文件清理"},
        {"QQ2009所产生的垃圾文件", "——QQ2009垃圾文件清理"},
    };
    for (const auto& [button, suffix] : cases) {
        app.chooser.control("Button", button).click();
        const e2e::Window cleaner = e2e::waitForWindow(kTitle + suffix, app.process.id());
        EXPECT_TRUE(app.chooser.waitHidden()) << suffix;
        cleaner.close();
        EXPECT_TRUE(cleaner.waitGone()) << suffix;
        EXPECT_TRUE(app.chooser.waitShown()) << suffix;
        EXPECT_TRUE(e2e::poll([&] { return app.chooser.isEnabled(); })) << suffix;
    }
}

TEST(Chooser, TheQqLiveWindowKeepsTheChooserOnScreenButDisabled) {
    auto app = e2e::StartSorvex();
    app.chooser.control("Button", "QQLive所产生的缓存文件").click();
    // With the demo installation found, the analysis asks for QQLive to be closed first.
    const e2e::MessageBoxWindow notice = e2e::waitForMessageBox(app.process.id());
    EXPECT_EQ(notice.caption(), "注意");
    // The box comes before the QQLive window is shown; the chooser is already out of reach.
    EXPECT_FALSE(app.chooser.isEnabled());
    notice.press(IDOK);
    const e2e::Window live = e2e::waitForWindow(kTitle + "——QQLive缓存文件清理", app.process.id());
    EXPECT_TRUE(app.chooser.isVisible());
    EXPECT_TRUE(e2e::poll([&] { return !app.chooser.isEnabled(); }));
    live.control("Button", "关闭(&C)").click();
    EXPECT_TRUE(live.waitGone());
    EXPECT_TRUE(e2e::poll([&] { return app.chooser.isEnabled(); }));
}

// What a keyboard user meets: Tab reaches every control of a window exactly once, in the order the
// window sets, and comes back around. The chooser's order is its own, not the buttons' reading
// order: QQ2008, QQ游戏, QQLive, QQ2009.
TEST(Keyboard, TabReachesEveryChooserButtonAndTheBlogLinkOnceInTheirOrder) {
    auto app = e2e::StartSorvex();
    const std::vector<std::string> round = e2e::TabRound(app.chooser);
    EXPECT_EQ(e2e::StartingWith(round, "QQ2008所产生的垃圾文件"),
              (std::vector<std::string>{"QQ2008所产生的垃圾文件", "QQ游戏所产生的垃圾文件", "QQLive所产生的缓存文件",
                                        "QQ2009所产生的垃圾文件", "Static"}));
}

// The checklist, then the path box (the read-only folder, Browse, help before Go, then the
// preview), the chart pages, and the selection buttons below the checklist. The description box and the busy panel
// are hidden while the window is idle, so Tab does not stop in them. The pointer is kept off the
// window: resting on the checklist it would swap the description box in over the path box.
TEST(Keyboard, TabReachesEveryControlOfAChecklistWindowOnceInItsOrder) {
    auto app = e2e::StartSorvex();
    e2e::moveMouseTo({0, 0});
    const e2e::Window cleaner = e2e::OpenChecklistWindow(app, "QQ2008所产生的垃圾文件", "——QQ2008垃圾文件清理");
    const std::vector<std::string> round = e2e::TabRound(cleaner);
    EXPECT_EQ(e2e::StartingWith(round, "ListBox"),
              (std::vector<std::string>{"ListBox", "Edit", "浏览(&V)", "在线帮助(&H)", "开始清理(&Go)", "预览(&P)",
                                        "SysTabControl32", "推荐(&G)", "全选(&A)", "全不选(&N)"}));
}

TEST(Keyboard, TabReachesEveryControlOfTheQqLiveWindowOnceInItsOrder) {
    auto app = e2e::StartSorvex();
    app.chooser.control("Button", "QQLive所产生的缓存文件").click();
    e2e::waitForMessageBox(app.process.id()).press(IDOK);  // close QQLive first
    const e2e::Window live = e2e::waitForWindow(kTitle + "——QQLive缓存文件清理", app.process.id());
    const std::vector<std::string> round = e2e::TabRound(live);
    EXPECT_EQ(e2e::StartingWith(round, "Edit"),
              (std::vector<std::string>{"Edit", "分析并清理掉缓存文件(&F)", "关闭(&C)"}));
}

}  // namespace
