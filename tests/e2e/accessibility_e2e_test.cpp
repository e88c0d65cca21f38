// What a keyboard and screen-reader user gets from the real Sorvex.exe under Wine: every object
// read from this process through oleacc, as a screen reader reads it (Wine's own proxies know no
// list items, so what is checked is what the program answers itself); the events it raises, heard
// through an out-of-context WinEvent hook; and real keystrokes.

#include "driver/text.h"
#include "sorvex_app.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The path box's accessible name is compared with this whole text, so its run of blanks and its
// full-width marks count.
const std::string kQq2008Label = "QQ2008安装路径    【如果为空，请手动选择其所在路径】：";

// Asks about the thread that owns the window, because GetFocus and GetActiveWindow answer only for
// the calling thread, and the program runs in another process.
GUITHREADINFO ThreadOf(const e2e::Window& window) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the size is set first. After a failed call the handles stay
    // null from the initialization, so a poll on them simply keeps waiting.
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window.handle(), nullptr), &info);
    return info;
}

// Null while no window of that thread has the focus, which ActivateForKeys relies on as its sign
// to wait on.
HWND FocusOf(const e2e::Window& window) { return ThreadOf(window).hwndFocus; }

// The window becomes the one the keys go to.
void ActivateForKeys(const e2e::Window& window) {
    // This is only a request, so the poll waits until the window is active and some control in it
    // has the focus. Keys sent earlier could go to another window.
    SetForegroundWindow(window.handle());
    ASSERT_TRUE(e2e::poll([&] { return ThreadOf(window).hwndActive == window.handle() && FocusOf(window); }))
        << window.title() << " never took the keyboard";
}

e2e::Window OpenQq2008(const e2e::RunningSorvex& app) {
    e2e::moveMouseTo({0, 0});  // resting on the checklist, the pointer would swap the boxes itself
    return e2e::OpenChecklistWindow(app, "QQ2008所产生的垃圾文件", "——QQ2008垃圾文件清理");
}

// Compares two readings of one list, item by item: the texts and ticks read from the list box, and
// what its accessible objects answer.
TEST(Accessibility, EveryCategoryIsACheckBoxWithItsCaptionHintAndTick) {
    const e2e::ComApartment com;
    auto app = e2e::StartSorvex();
    const e2e::Window cleaner = OpenQq2008(app);
    const e2e::ListBox checklist(cleaner.controlOfClass("ListBox", 0));
    const std::vector<bool> ticks = e2e::TicksOf(checklist);

    const e2e::AccessibleFacts list = e2e::accessibleOf(checklist.handle());
    EXPECT_EQ(list.name, "请选择要删除的文件类型");
    EXPECT_EQ(list.role, ROLE_SYSTEM_LIST);
    const std::vector<e2e::AccessibleFacts> items = e2e::accessibleItems(checklist.handle());
    // Stops the test on a mismatch, because the loop indexes items by the list box's own count.
    ASSERT_EQ(items.size(), static_cast<std::size_t>(checklist.itemCount()));
    for (int i = 0; i < checklist.itemCount(); ++i) {
        const e2e::AccessibleFacts& item = items[static_cast<std::size_t>(i)];
        EXPECT_EQ(item.name, checklist.itemText(i)) << i;
        EXPECT_EQ(item.role, ROLE_SYSTEM_CHECKBUTTON) << i;
        EXPECT_EQ(item.checked(), ticks[static_cast<std::size_t>(i)]) << i;
        // The default action names what a press would do next, so a ticked item offers 取消勾选 and an
        // unticked one 勾选.
        EXPECT_EQ(item.defaultAction, ticks[static_cast<std::size_t>(i)] ? "取消勾选" : "勾选") << i;
        // The hint is the one the description box shows for the item.
        checklist.select(i);
        // The description box is looked up by the item's accessible description, so it is found
        // only when both carry the same text. Emptiness is checked apart, since finding a control
        // by an empty text would prove nothing.
        const e2e::Control description = cleaner.control("Static", item.description);
        EXPECT_FALSE(item.description.empty()) << i;
        EXPECT_TRUE(description.exists()) << i;
    }
}

TEST(Accessibility, SpaceTicksTheSelectedItemAndTellsTheNewStateAndTheCaretIsFollowed) {
    // Declared first and so destroyed last, which keeps COM available for as long as the objects
    // below exist.
    const e2e::ComApartment com;
    auto app = e2e::StartSorvex();
    const e2e::Window cleaner = OpenQq2008(app);
    const e2e::ListBox checklist(cleaner.controlOfClass("ListBox", 0));
    // Listening starts before the first key, so no event raised by the keys is missed.
    e2e::AccessibleEvents events(app.process.id());
    ActivateForKeys(cleaner);
    ASSERT_EQ(FocusOf(cleaner), checklist.handle()) << "the checklist is the first stop";

    e2e::pressKey(VK_DOWN);
    // List box indexes count from 0 and accessible children from 1, where 0 means the list itself.
    // The first Down gives index 0 and child 1, the second index 1 and child 2; the checks below
    // use [1] and 2 for the same item.
    ASSERT_TRUE(e2e::poll([&] { return checklist.selectedIndex() == 0; }));
    EXPECT_TRUE(events.waitFor(EVENT_OBJECT_SELECTION, checklist.handle(), 1));
    EXPECT_TRUE(events.waitFor(EVENT_OBJECT_FOCUS, checklist.handle(), 1));
    EXPECT_EQ(e2e::accessibleFocus(checklist.handle()), 1);
    e2e::pressKey(VK_DOWN);
    EXPECT_TRUE(events.waitFor(EVENT_OBJECT_FOCUS, checklist.handle(), 2));
    EXPECT_EQ(e2e::accessibleFocus(checklist.handle()), 2);

    const bool was = e2e::TicksOf(checklist)[1];
    // Drops what was heard so far, so the state change awaited next can only come after this
    // point.
    events.clear();
    e2e::pressKey(VK_SPACE);
    ASSERT_TRUE(events.waitFor(EVENT_OBJECT_STATECHANGE, checklist.handle(), 2));
    const e2e::AccessibleEvents::Seen seen = events.last(EVENT_OBJECT_STATECHANGE, checklist.handle(), 2);
    // The state is the one recorded with the event. If the item was ticked, STATE_SYSTEM_CHECKED
    // must be absent from it, and if it was not, present.
    EXPECT_EQ((seen.state & STATE_SYSTEM_CHECKED) != 0, !was) << "the event gives the new state";
    EXPECT_EQ(e2e::TicksOf(checklist)[1], !was);
    EXPECT_EQ(e2e::accessibleItems(checklist.handle())[1].checked(), !was);

    // A screen reader's press ticks as a click on the tick box does.
    e2e::doAccessibleAction(checklist.handle(), 2);
    // The second toggle brings the item back to the tick it had before Space.
    EXPECT_TRUE(e2e::poll([&] { return e2e::TicksOf(checklist)[1] == was; }));
}

// Goes through the chooser, the cleaner, its preview, the charts before and after a run, and the
// QQLive window. The order matters: the charts have nothing to tell until the cleaning has run.
TEST(Accessibility, EveryInteractiveControlHasAName) {
    const e2e::ComApartment com;
    auto app = e2e::StartSorvex();
    for (const e2e::Control& c : app.chooser.controls()) {
        // Tab stops stand for the interactive controls. Hidden ones are passed over here, but the
        // same loops over the cleaner and the QQLive window check them too.
        if (!c.isVisible() || !(GetWindowLongPtrW(c.handle(), GWL_STYLE) & WS_TABSTOP)) continue;
        EXPECT_FALSE(e2e::accessibleOf(c.handle()).name.empty()) << c.className() << " " << c.text();
    }
    const e2e::Control link = app.chooser.control("Static", "点这里访问作者博客");
    const e2e::AccessibleFacts blog = e2e::accessibleOf(link.handle());
    // A plain Static is not announced as a link, so the role and both states have to come from the
    // program.
    EXPECT_EQ(blog.role, ROLE_SYSTEM_LINK);
    EXPECT_TRUE(blog.state & STATE_SYSTEM_LINKED);
    EXPECT_TRUE(blog.state & STATE_SYSTEM_FOCUSABLE);

    const e2e::Window cleaner = OpenQq2008(app);
    for (const e2e::Control& c : cleaner.controls()) {
        if (!(GetWindowLongPtrW(c.handle(), GWL_STYLE) & WS_TABSTOP)) continue;
        EXPECT_FALSE(e2e::accessibleOf(c.handle()).name.empty()) << c.className() << " " << c.text();
    }
    const e2e::AccessibleFacts path = e2e::accessibleOf(cleaner.controlOfClass("Edit", 0).handle());
    EXPECT_EQ(path.name, kQq2008Label);
    EXPECT_NE(path.description.find("如果找不到路径"), std::string::npos) << "the tooltip is its description";
    EXPECT_FALSE(e2e::accessibleOf(cleaner.controlOfClass("SysTabControl32", 0).handle()).name.empty());

    // The preview's lists, named for what they list; each file read with its whole path.
    cleaner.control("Button", "预览(&P)").click();
    // Matched by the start of the title, so whatever follows this text does not matter.
    const e2e::Window preview = e2e::waitForWindowStartingWith(std::string(e2e::kAppTitle) + "——QQ2008垃圾文件清理——清理预览",
                                                               app.process.id(), std::chrono::seconds(60));
    const e2e::Control categories = preview.controlOfClass("SysListView32", 0);
    const e2e::ListView files(preview.controlOfClass("SysListView32", 1));
    EXPECT_EQ(e2e::accessibleOf(categories.handle()).name, "将清理的类别");
    EXPECT_EQ(e2e::accessibleOf(files.handle()).name, "将删除的文件");
    const std::vector<e2e::AccessibleFacts> rows = e2e::accessibleItems(files.handle());
    // The row count is settled, and the list known to hold something, before rows[0] is read.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(files.rowCount()));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].name, files.cell(0, 0));
    EXPECT_TRUE(rows[0].name.starts_with("C:\\")) << rows[0].name;
    EXPECT_TRUE(rows[0].description.starts_with("大小: ")) << rows[0].description;
    preview.close();
    // The cleaner is used again only once the preview is really gone.
    ASSERT_TRUE(preview.waitGone());

    // The charts say what they measure, and before a run that there is nothing yet.
    const auto chartNames = [&] {
        std::vector<std::string> names;
        for (const e2e::Control& c : cleaner.controls())
            if (e2e::sameClassName(c.className(), "SorvexChart")) names.push_back(e2e::accessibleOf(c.handle()).name);
        // Sorting makes the order of the controls irrelevant. Names compare by their UTF-8 bytes,
        // and 占 (E5 8D A0) comes before 文 (E6 96 87), so the two space charts come first and the
        // file count is last, at index 2.
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(chartNames(), (std::vector<std::string>{"占用空间：尚无数据，清理后显示清理前后的对比。",
                                                      "占用空间：尚无数据，清理后显示清理前后的对比。",
                                                      "文件数量：尚无数据，清理后显示清理前后的对比。"}));
    e2e::GoAndConfirm(app, cleaner).press(IDOK);
    const std::vector<std::string> after = chartNames();
    ASSERT_EQ(after.size(), 3u);
    const std::string& counted = after[2];
    EXPECT_TRUE(counted.starts_with("文件数量：清理前 ")) << counted;
    EXPECT_NE(counted.find(" 个，清理后 "), std::string::npos) << counted;
    EXPECT_TRUE(counted.ends_with(" 个")) << counted;
    // The two space charts differ in unit, and their sorted order depends on the figures in them.
    // Either place is accepted, but between them one must end in KB and the other in MB.
    EXPECT_TRUE(after[0].ends_with(" KB") || after[1].ends_with(" KB")) << after[0] << " / " << after[1];
    EXPECT_TRUE(after[0].ends_with(" MB") || after[1].ends_with(" MB")) << after[0] << " / " << after[1];
    // The cleaner is finished with here; the same naming rule is then checked in the QQLive
    // window.
    const e2e::Window live = e2e::ReopenChooserForQqLive(app, cleaner);
    EXPECT_EQ(e2e::accessibleOf(live.controlOfClass("Edit", 0).handle()).name, "信息");
    for (const e2e::Control& c : live.controls()) {
        if (!(GetWindowLongPtrW(c.handle(), GWL_STYLE) & WS_TABSTOP)) continue;
        EXPECT_FALSE(e2e::accessibleOf(c.handle()).name.empty()) << c.className() << " " << c.text();
    }
    live.close();
}

// 推荐(&G) and 开始清理(&Go) share the letter: Alt+G moves between them and never asks to delete.
TEST(Keyboard, AltGMovesBetweenRecommendedAndGoAndNeverOpensTheDeleteQuestion) {
    auto app = e2e::StartSorvex();
    const e2e::Window cleaner = OpenQq2008(app);
    ActivateForKeys(cleaner);
    const HWND go = cleaner.control("Button", "开始清理(&Go)").handle();
    const HWND recommended = cleaner.control("Button", "推荐(&G)").handle();
    e2e::pressKey('G', {VK_MENU});
    // Keystrokes take effect some time after they are sent. Each move is awaited before the next
    // key, or that key would start from the wrong control. The focus goes from the checklist to
    // Go, to 推荐, and to Go again.
    ASSERT_TRUE(e2e::poll([&] { return FocusOf(cleaner) == go; }));
    e2e::pressKey('G', {VK_MENU});
    ASSERT_TRUE(e2e::poll([&] { return FocusOf(cleaner) == recommended; }));
    e2e::pressKey('G', {VK_MENU});
    ASSERT_TRUE(e2e::poll([&] { return FocusOf(cleaner) == go; }));
    // A plain G on a button is the same letter.
    e2e::pressKey('G');
    ASSERT_TRUE(e2e::poll([&] { return FocusOf(cleaner) == recommended; }));
    // Checked after the letter has landed on Go twice and been pressed there once, which is when a
    // wrongly triggered button would have asked.
    EXPECT_FALSE(e2e::findMessageBox(app.process.id())) << "nothing was asked";

    // The preview's own letter opens it.
    e2e::pressKey('P', {VK_MENU});
    const e2e::Window preview = e2e::waitForWindowStartingWith(std::string(e2e::kAppTitle) + "——QQ2008垃圾文件清理——清理预览",
                                                               app.process.id(), std::chrono::seconds(60));
    // Alt+P must bring up the preview alone, with no question beside it.
    EXPECT_FALSE(e2e::findMessageBox(app.process.id()));
    preview.close();
    EXPECT_TRUE(preview.waitGone());
}

// Follows the keyboard through a whole run: hints in the chooser, hints in the checklist, then Go,
// both message boxes and the focus afterwards.
TEST(Keyboard, TheKeysShowTheHintsAndAfterARunTheFocusIsBackOnGo) {
    auto app = e2e::StartSorvex();
    e2e::moveMouseTo({0, 0});
    ActivateForKeys(app.chooser);
    e2e::pressKey(VK_TAB);
    const e2e::Control card = app.chooser.control("Static", "清理QQ游戏所产生的垃圾文件。");
    // The card is found by its text, so it exists only while that product's hint is the one shown.
    EXPECT_TRUE(card.exists()) << "Tab to a product button shows what it cleans";

    const e2e::Window cleaner = OpenQq2008(app);
    const e2e::ListBox checklist(cleaner.controlOfClass("ListBox", 0));
    // Taken before any key is pressed; the same control is then watched as it appears and
    // disappears.
    const e2e::Control descriptionBox = cleaner.control("SorvexGroupBox", "说明");
    ActivateForKeys(cleaner);
    e2e::pressKey(VK_DOWN);
    EXPECT_TRUE(descriptionBox.waitShown()) << "moving through the list by keys shows the hints";
    e2e::pressKey(VK_TAB);
    EXPECT_TRUE(descriptionBox.waitHidden()) << "leaving the list by keys gives the path box back";

    const HWND go = cleaner.control("Button", "开始清理(&Go)").handle();
    e2e::pressKey('G', {VK_MENU});
    ASSERT_TRUE(e2e::poll([&] { return FocusOf(cleaner) == go; }));
    // Alt+G only moved the focus to Go, so it takes Enter to press the button and bring up the
    // question.
    e2e::pressKey(VK_RETURN);
    e2e::waitForMessageBox(app.process.id()).press(IDYES);
    e2e::WaitForResult(app).press(IDOK);
    // Polled, because the focus returns only some time after the result box is dismissed.
    EXPECT_TRUE(e2e::poll([&] { return FocusOf(cleaner) == go; })) << "the focus went back to Go";
}

}  // namespace
