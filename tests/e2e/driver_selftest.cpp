// The e2e driver against a small window of its own (driver/fixture_window.cpp), under Wine or
// Windows: every finding, reading and operating call, and the process's start and end.

#include "driver/driver.h"
#include "driver/fixture_ids.h"
#include "driver/text.h"
#include "win32/WideBuffer.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

using namespace e2e::fixture;

constexpr char mainTitle[] = "驱动自测窗口";

// The program's own file name is cut off and the fixture's put in its place, so both must lie in
// the same folder. A path without a separator also works: npos + 1 wraps to 0, which leaves the
// bare file name.
std::string fixturePath() {
    const std::wstring path = win32::ModuleFileName();
    return e2e::narrow(path.substr(0, path.find_last_of(L"\\/") + 1) + L"fixture_window.exe");
}

// Quotes, blanks, backslashes before a quote and at the end, and Chinese text: everything the
// command line must carry unchanged, and longer than any fixed buffer would read whole.
std::string awkwardLongText() {
    std::string text = R"(a "quoted" part, C:\path\ with\\" back\slashes)";
    while (text.size() < 3000) text += " 长文本 ";
    // The loop appends whole 11-byte pieces of UTF-8, so no character is cut at the 3000-byte
    // mark. The text ends in two backslashes and contains blanks: an argument that must be quoted,
    // with backslashes right before its closing quote.
    return text + "\\\\";
}

// Starts a fresh fixture program for each test, so a label text or selection left by one test
// cannot reach another.
class DriverTest : public ::testing::Test {
protected:
    // The members depend on each other in this order: the text goes onto the command line, the
    // process id finds the window, and the window finds the label. Reordering them would read
    // members not yet constructed.
    const std::string longText = awkwardLongText();
    e2e::Process app = e2e::Process::start(fixturePath(), {"--long-text", longText, "--exit-code", "7"});
    e2e::Window main = e2e::waitForWindow(mainTitle, app.id());
    e2e::Control label = main.controlById(IdLabel);
};

TEST_F(DriverTest, FindsTopLevelWindowsByExactTitleOrPrefixAndProcess) {
    EXPECT_EQ(main.title(), mainTitle);
    EXPECT_EQ(e2e::waitForWindowStartingWith("驱动自测", app.id()), main);
    // Waits that must fail run their timeout out, hence the short one here.
    EXPECT_THROW(e2e::waitForWindow("驱动自测", app.id(), 200ms), e2e::Error);
    EXPECT_THROW(e2e::waitForWindow(mainTitle, GetCurrentProcessId(), 200ms), e2e::Error);
}

TEST_F(DriverTest, FindsControlsByClassAndCaptionByIdAndByPosition) {
    const e2e::Control greet = main.control("Button", "问候(&H)");
    EXPECT_EQ(greet.id(), IdGreet);
    EXPECT_EQ(main.control("BUTTON", "问候(&H)"), greet);
    // The caption counts with its mnemonic part, so the bare word finds nothing.
    EXPECT_FALSE(main.findControl("Button", "问候"));
    EXPECT_FALSE(main.findControl("Static", "问候(&H)"));
    EXPECT_EQ(main.control("Button", "组内按钮").id(), IdInGroup);
    EXPECT_EQ(main.controlOfClass("ListBox", 0).id(), IdList);
    // Index 1 follows the enumeration order of the fixture's buttons; a button added ahead of this
    // one there would shift it.
    EXPECT_EQ(main.controlOfClass("Button", 1).text(), "子窗口(&W)");
    EXPECT_EQ(label.text(), "等待中");
    EXPECT_THROW(main.controlById(999, 100ms), e2e::Error);
    EXPECT_THROW(main.control("Button", "没有", 100ms), e2e::Error);
}

TEST_F(DriverTest, ReadsTextsOfAnyLengthGivenOnTheCommandLine) {
    EXPECT_EQ(main.controlById(IdLongText).text(), longText);
}

TEST_F(DriverTest, TellsEnabledAndVisibleStatesThroughTheParents) {
    struct Case {
        int id;
        bool enabled;
        bool visible;
    };
    // The two states vary independently: a disabled control still shows, and a hidden one still
    // counts as enabled. IdInGroup must report disabled along with its group.
    for (const Case c : {Case{IdGreet, true, true}, Case{IdDisabled, false, true}, Case{IdGroup, false, true},
                         Case{IdInGroup, false, true}, Case{IdHidden, true, false}}) {
        SCOPED_TRACE(c.id);
        const e2e::Control control = main.controlById(c.id);
        EXPECT_EQ(control.isEnabled(), c.enabled);
        EXPECT_EQ(control.isVisible(), c.visible);
    }
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(main.isVisible());
}

TEST_F(DriverTest, AnswersMessageBoxesByButtonIdAfterPostedAndRealClicks) {
    struct Case {
        bool withMouse;
        int button;
        const char* answer;
    };
    const e2e::Control greet = main.controlById(IdGreet);
    // The answers differ between the rounds, so the second wait cannot succeed on the text the
    // first one left in the label.
    for (const Case c : {Case{false, IDNO, "回答：否"}, Case{true, IDYES, "回答：是"}}) {
        SCOPED_TRACE(c.answer);
        c.withMouse ? greet.clickWithMouse() : greet.click();
        const e2e::MessageBoxWindow box = e2e::waitForMessageBox(app.id());
        EXPECT_EQ(box.caption(), "提示");
        EXPECT_EQ(box.text(), "你好！\r\n第二行");
        EXPECT_TRUE(box.hasButton(IDYES));
        EXPECT_TRUE(box.hasButton(IDNO));
        EXPECT_FALSE(box.hasButton(IDOK));
        // A button the box lacks must throw and leave the box open, since the next press still
        // needs it.
        EXPECT_THROW(box.press(IDOK), e2e::Error);
        box.press(c.button);
        // Checked without a wait: press has to return only once the box is gone.
        EXPECT_FALSE(box.window().exists());
        EXPECT_FALSE(e2e::findMessageBox(app.id()));
        EXPECT_TRUE(label.waitText(c.answer)) << label.text();
    }
}

TEST_F(DriverTest, HoverMovesThePointerSoTheProgramSeesItEnterAndLeave) {
    main.controlById(IdGreet).hover();
    EXPECT_TRUE(label.waitText("鼠标在按钮上")) << label.text();
    // Moving onto another control is what makes the pointer leave the button.
    main.controlById(IdLongText).hover();
    EXPECT_TRUE(label.waitText("鼠标已离开")) << label.text();
}

TEST_F(DriverTest, SelectsListItemsAndTellsTheParentAsTheListWould) {
    const e2e::ListBox list(main.controlById(IdList));
    ASSERT_EQ(list.itemCount(), 3);
    EXPECT_EQ(list.itemText(0), "苹果");
    EXPECT_EQ(list.itemText(2), "樱桃");
    EXPECT_THROW(list.itemText(3), e2e::Error);
    EXPECT_EQ(list.selectedIndex(), -1);

    // The index alone would also be right after a silent selection; the label changes only if the
    // parent was told.
    list.select(2);
    EXPECT_EQ(list.selectedIndex(), 2);
    EXPECT_TRUE(label.waitText("选中：樱桃")) << label.text();

    const RECT item = list.itemRect(1);
    const RECT whole = list.rect();
    EXPECT_TRUE(item.left >= whole.left && item.right <= whole.right && item.top >= whole.top &&
                item.bottom <= whole.bottom);
    // Item 1 is not the selected one, so the click must change the selection. The point is 5
    // pixels in from the left and halfway down: a row from 100 to 116 is clicked at 108.
    e2e::clickMouseAt({item.left + 5, item.top + (item.bottom - item.top) / 2});
    EXPECT_TRUE(label.waitText("选中：香蕉")) << label.text();
    EXPECT_EQ(list.selectedIndex(), 1);
}

TEST_F(DriverTest, SwitchesTabPagesWithTheNotificationsOfAClick) {
    const e2e::TabControl tabs(main.controlOfClass("SysTabControl32", 0));
    EXPECT_EQ(tabs.id(), IdTabs);
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.selectedIndex(), 0);
    tabs.select(1);
    EXPECT_TRUE(label.waitText("页：1")) << label.text();
    EXPECT_EQ(tabs.selectedIndex(), 1);
}

TEST_F(DriverTest, WaitsForWindowsToHideShowAndGo) {
    // Running out of time gives false here, where the waitFor functions throw.
    EXPECT_FALSE(main.waitHidden(100ms));
    main.control("Button", "子窗口(&W)").click();
    ASSERT_TRUE(main.waitHidden());
    const e2e::Window second = e2e::waitForWindow("驱动自测子窗口", app.id());
    EXPECT_FALSE(second.waitGone(100ms));
    second.close();
    EXPECT_TRUE(second.waitGone());
    EXPECT_TRUE(main.waitShown());
}

TEST_F(DriverTest, GivesTheExitCodeOnceTheProgramHasEnded) {
    EXPECT_TRUE(app.isRunning());
    EXPECT_THROW(app.exitCode(), e2e::Error);
    // The close is only posted, so the exit code may be read only after the wait.
    main.close();
    ASSERT_TRUE(app.waitForExit());
    EXPECT_FALSE(app.isRunning());
    EXPECT_EQ(app.exitCode(), 7u);
}

// The pixels themselves are checked on the host by ImageMagick (ctest: driver_screenshot_pixels).
TEST_F(DriverTest, SavesAScreenshotOfTheWindow) {
    // The path is widened because a narrow string would be read in the ANSI code page on Windows,
    // not as UTF-8.
    const std::filesystem::path png(e2e::widen(e2e::screenshotPath("driver_selftest")));
    // A picture left by an earlier run would satisfy the existence check below.
    std::filesystem::remove(png);
    e2e::saveScreenshot(main, e2e::narrow(png.wstring()));
    ASSERT_TRUE(std::filesystem::exists(png));
    const RECT r = main.rect();
    // Signature, the header chunk, one byte per row and three per pixel at least.
    EXPECT_GT(std::filesystem::file_size(png), std::uintmax_t(r.right - r.left) * (r.bottom - r.top) * 3);
}

TEST(ProcessTest, EndsTheProgramWhenItGoesOutOfScopeAskingFirstAndForcingAfter) {
    struct Case {
        std::vector<std::string> extraArgs;
        bool closesWhenAsked;
    };
    for (const Case& c : {Case{{}, true}, Case{{"--ignore-close"}, false}}) {
        SCOPED_TRACE(c.closesWhenAsked);
        // Declared outside the inner scope to outlive the Process object: an open handle keeps the
        // exit code readable after the program has ended.
        e2e::UniqueHandle watch;
        {
            std::vector<std::string> args{"--exit-code", "7"};
            args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
            const e2e::Process app = e2e::Process::start(fixturePath(), args);
            // The program must have its window before the scope ends, or there would be nothing to
            // ask to close.
            e2e::waitForWindow(mainTitle, app.id());
            watch.reset(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, app.id()));
            ASSERT_TRUE(watch);
        }
        // A zero timeout only looks: the destructor itself must have waited for the end.
        ASSERT_EQ(WaitForSingleObject(watch.get(), 0), WAIT_OBJECT_0);
        DWORD code = 0;
        ASSERT_TRUE(GetExitCodeProcess(watch.get(), &code));
        // The program returns 7 only when it ends by itself, so any other code means it was
        // forced.
        EXPECT_EQ(code == 7, c.closesWhenAsked) << code;
    }
}

TEST(ProcessTest, StartingAMissingProgramThrows) {
    EXPECT_THROW(e2e::Process::start("C:\\no\\such\\program.exe"), e2e::Error);
}

TEST(CommandLineTest, EveryPartSurvivesTheSystemParser) {
    // The first part stays plain because the parser reads the program name by simpler rules,
    // without backslash escapes. Among the others, two backslashes before a quote must be written
    // as five, and the empty part needs a pair of quotes or it would vanish.
    const std::vector<std::wstring> parts{L"program.exe", L"plain", L"", L"two words", L"tail\\", L"q\"uote",
                                          L"\\\\\"x", L"C:\\a b\\", L"\"", L"中文 参数"};
    int count = 0;
    LPWSTR* parsed = CommandLineToArgvW(e2e::commandLine(parts).c_str(), &count);
    ASSERT_NE(parsed, nullptr);
    // The strings are copied before LocalFree, which releases the pointers and their texts
    // together.
    const std::vector<std::wstring> back(parsed, parsed + count);
    LocalFree(parsed);
    EXPECT_EQ(back, parts);
}

}  // namespace
