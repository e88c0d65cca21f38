// The form library's Win32 face, shown for real: a form laid out from a table with every control
// kind gets its windows, and the test reads and operates them with Win32 calls only (through the
// e2e driver where it has the call), as automation and a user would: classes and window texts,
// what each window mirrors, and what the user's clicks, keys and pointer report back to the form.
// Run at 96 dpi and, in a prefix of its own, at 144 dpi (SORVEX_DPI).

#include "driver/driver.h"
#include "driver/text.h"
#include "win32/WideBuffer.h"
#include "ui/Form.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/Win32Platform.h"
#include "ui/win32/WindowDc.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using ui::Kind;
using ui::win32::Scale;

// Given both to the platform and to the Icon control. PlacesSizesAndFontsAreScaledByTheWindowsDpi
// needs this id to load a real icon, since it finds the image by the icon its window hands back.
constexpr int kIcon = 1;

// Every kind, nested as the program's windows nest them: a check list and a note in a group box,
// a path box with a read-only edit and coloured bit buttons, a transparent label and an icon on a
// rounded shape, a link label, a memo, a tab control with a chart and a busy panel above it.
constexpr ui::LayoutRow kLayout[] = {
    {Kind::GroupBox, "Options", "", {8, 8, 200, 214}, "请选择要删除的文件类型", 0},
    {Kind::CheckListBox, "List", "Options", {10, 20, 180, 80}, "", 0},
    {Kind::Label, "Note", "Options", {10, 108, 180, 96}, "此处收集项目极少，如果有人收集到更多需要清理的位置可以告诉我，有好处的哟！~"},
    {Kind::Button, "Ok", "", {8, 230, 95, 25}, "推荐(&G)", 2},
    {Kind::Button, "Cancel", "", {113, 230, 95, 25}, "全不选(&N)", 3},
    {Kind::Bevel, "Divider", "", {214, 8, 6, 247}, ""},
    {Kind::GroupBox, "Paths", "", {224, 8, 300, 100}, "路径设置", 1},
    {Kind::Label, "PathLabel", "Paths", {12, 18, 276, 13}, "QQ2008安装路径："},
    {Kind::Edit, "Path", "Paths", {12, 34, 276, 21}, "D:\\Program Files\\Tencent\\QQ2008\\", 0},
    {Kind::OwnerDrawButton, "Go", "Paths", {12, 64, 130, 25}, "开始清理(&Go)", 1},
    {Kind::OwnerDrawButton, "Help", "Paths", {158, 64, 130, 25}, "在线帮助(&H)", 2},
    {Kind::Bevel, "Line", "", {224, 113, 300, 5}, ""},
    {Kind::Shape, "Card", "", {224, 122, 150, 70}, ""},
    {Kind::Label, "CardText", "", {232, 130, 100, 52}, "欢迎使用Sorvex 版。"},
    {Kind::Image, "Icon", "", {334, 152, 32, 32}, ""},
    {Kind::Label, "Link", "", {384, 122, 140, 13}, "点这里访问作者博客"},
    {Kind::Memo, "Log", "", {384, 140, 140, 52}, ""},
    {Kind::TabControl, "Pages", "", {224, 200, 300, 180}, "", 4},
    {Kind::TabPage, "Counts", "Pages", {4, 24, 292, 152}, "按数量查看"},
    {Kind::Chart, "Chart", "Counts", {0, 0, 292, 152}, ""},
    {Kind::Label, "Unit", "Chart", {230, 40, 50, 13}, "单位：KB"},
    {Kind::TabPage, "Sizes", "Pages", {4, 24, 292, 152}, "按体积查看"},
    {Kind::Label, "SizesText", "Sizes", {8, 8, 200, 13}, "以KB记算"},
    {Kind::Panel, "Busy", "", {8, 262, 350, 118}, "", 5},
    {Kind::GroupBox, "BusyFrame", "Busy", {12, 8, 325, 60}, ""},
    {Kind::Label, "BusyText", "BusyFrame", {20, 14, 293, 33}, "清理中，请耐心等候。"},
    {Kind::ProgressBar, "Bar", "Busy", {12, 78, 325, 29}, ""},
};

// Unscaled, like the bounds in kLayout, with a margin of 8 around the outermost rows: Paths ends
// at 224 + 300 = 524 of 532, Pages at 200 + 180 = 380 of 388. A row that moves past these needs a
// larger client size here.
constexpr ui::Size kClient{532, 388};

// The forms' application of this test program on the Win32 face, made on first use: the face sets
// up COM and the common controls once, on the thread every test runs on.
ui::Application& Forms() {
    // Must be declared before the application, which is built from it. Statics of a function are
    // destroyed in reverse order, so the platform also outlives the application.
    static ui::win32::Win32Platform platform({.iconId = kIcon, .errorCaption = "界面控件测试"});
    static ui::Application forms(platform);
    return forms;
}

// The form most of the tests share: it configures the controls of kLayout and counts what they
// report in `events`, under the control's name and the kind of event, for instance "Ok.click". A
// test that puts its own handler on a control stops the counting of that event.
class PeersForm : public ui::Form {
public:
    // The base constructor lays out kLayout first, then the reference members below look their
    // controls up by name, and only then does this body run. That order is what lets the body use
    // List, Note and the others.
    PeersForm() : ui::Form(Forms(), "PeersForm", kClient, kLayout) {
        setCaption("界面控件测试");
        setShowHints(true);
        List.setItems({"聊天记录", "临时文件", "图片缓存", "自定义表情", "个人资料", "登录记录", "更新文件", "日志文件"});
        // Wrapping is on from the start because StylesFollowTheControlsSettings first reads the
        // wrapping style of this label, then turns it off and expects the other one.
        Note.setWordWrap(true);
        Path.setReadOnly(true);
        Path.setFont({.color = ui::kButtonShadow});
        Path.setHint("如果找不到路径，那么请点击浏览按钮后定位到QQ的安装目录，比如：\r\nD:\\Program Files\\Tencent\\QQ2008\\");
        Go.setFont({.color = ui::kRed});
        Help.setFont({.color = ui::kGreen});
        Divider.setShape(ui::Bevel::Shape::LeftLine);
        Card.setRoundRect(true);
        // TheLinkLabelShowsTheHandAndItsColours reads this same number back as the background of
        // CardText, which lies on this shape, so the two have to change together.
        Card.setBrushColor(16311514);
        CardText.setTransparent(true);
        CardText.setWordWrap(true);
        Icon.setIconId(kIcon);
        Link.setCursor(ui::Cursor::HandPoint);
        Link.setFont({.color = ui::kBlue, .underline = true});
        Log.setReadOnly(true);
        Log.setVerticalScrollBar(true);
        Chart.setTitle("清理前后文件数量对比柱状图");
        Busy.setBevelLowered(true);
        // Hidden at first because it overlaps the tab control: it spans 8 to 358 across and 262 to
        // 380 down, while Pages begins at 224 across and 200 down. Tests that want it show it and
        // bring it to the front.
        Busy.setVisible(false);
        BusyText.setFont({.name = "楷体_GB2312", .height = -29, .charset = 134});
        Bar.setRange(0, 100);
        // Makes Escape press this button, which MnemonicsAndEscapePressTheirButtons relies on.
        Cancel.setCancel(true);
        // Runs over all controls, so a row added to kLayout is counted without further code. The
        // name is copied into each handler because the local ends with its iteration, and the
        // handlers keep `this`, so the form must stay where it was built.
        for (const auto& c : controls()) {
            const std::string name = c->name();
            c->onClick = [this, name] { ++events[name + ".click"]; };
            c->onMouseEnter = [this, name] { ++events[name + ".enter"]; };
            c->onMouseLeave = [this, name] { ++events[name + ".leave"]; };
        }
    }

    // Keyed by control name plus ".click", ".enter" or ".leave". An event that never came has no
    // entry, which reading through operator[] turns into 0.
    std::map<std::string, int> events;

    // Each reference is bound by the name in the second column of kLayout, and its type has to fit
    // the row's kind. Renaming a row therefore means renaming the string here and the event keys
    // the tests use.
    ui::CheckListBox& List = control<ui::CheckListBox>("List");
    ui::Label& Note = control<ui::Label>("Note");
    ui::Button& Ok = control<ui::Button>("Ok");
    ui::Button& Cancel = control<ui::Button>("Cancel");
    ui::Bevel& Divider = control<ui::Bevel>("Divider");
    ui::GroupBox& Options = control<ui::GroupBox>("Options");
    ui::GroupBox& Paths = control<ui::GroupBox>("Paths");
    ui::Edit& Path = control<ui::Edit>("Path");
    ui::OwnerDrawButton& Go = control<ui::OwnerDrawButton>("Go");
    ui::OwnerDrawButton& Help = control<ui::OwnerDrawButton>("Help");
    ui::Shape& Card = control<ui::Shape>("Card");
    ui::Label& CardText = control<ui::Label>("CardText");
    ui::Image& Icon = control<ui::Image>("Icon");
    ui::Label& Link = control<ui::Label>("Link");
    ui::Memo& Log = control<ui::Memo>("Log");
    ui::TabControl& Pages = control<ui::TabControl>("Pages");
    ui::TabPage& Counts = control<ui::TabPage>("Counts");
    ui::TabPage& Sizes = control<ui::TabPage>("Sizes");
    ui::Chart& Chart = control<ui::Chart>("Chart");
    ui::Panel& Busy = control<ui::Panel>("Busy");
    ui::Label& BusyText = control<ui::Label>("BusyText");
    ui::ProgressBar& Bar = control<ui::ProgressBar>("Bar");
};

// Handles pending messages as the program's loop does, until `done` holds or the timeout passes.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
    // The deadline is looked at only after the queue has been emptied and `done` has been asked,
    // so the condition is tested at least once, however short the timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            const HWND active = GetActiveWindow();
            // The dialog manager turns Tab, Escape, Enter and the Alt mnemonics into focus moves
            // and button presses here. A message it has handled must not be dispatched again, or
            // the key would act twice. Without this call the tab order and mnemonic tests would
            // have nothing to move the focus or press the buttons.
            if (active && IsDialogMessageW(active, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Asked with the queue drained, so it sees the effect of everything posted before the
        // call.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Wakes early for new input and after 10 ms at the latest. The limit matters for
        // conditions that can change without a message for this thread, such as a screenshot that
        // has stopped changing.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Lets the windows finish what is pending (painting included) before they are looked at.
void settle() {
    // Peeks without removing, so the wait ends when the queue is found empty and nothing is lost.
    // Painting is covered because a window that still needs it keeps yielding WM_PAINT. Tests call
    // this before checking that something did not happen, where there is no condition to wait for.
    pumpUntil([] {
        MSG message;
        return !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    });
}

// A file that cannot be opened gives an empty string, which the caller takes as no picture yet.
// Binary mode keeps the bytes as they are for the comparison.
std::string contentsOf(const std::string& path) {
    std::ifstream file(std::filesystem::path(e2e::widen(path)), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What was painted reaches the screen once the window's surface is flushed, which may be after
// the messages are done; the screenshot is kept once two in a row agree.
void saveSettledScreenshot(const e2e::Element& window, const std::string& name) {
    const std::string path = e2e::screenshotPath(name);
    std::string previous;
    // The first round compares with an empty `previous` and cannot succeed, so at least two
    // pictures are taken. Requiring a non-empty one keeps two failed saves from counting as
    // agreement. Each round overwrites the same file, which leaves the last picture on disk.
    const bool settled = pumpUntil([&] {
        e2e::saveScreenshot(window, path);
        std::string now = contentsOf(path);
        const bool same = !now.empty() && now == previous;
        previous = std::move(now);
        return same;
    });
    EXPECT_TRUE(settled) << name << " kept changing";
}

// The DPI the run was set up for, taken from the environment rather than from the window, so that
// the tests can check the window against it. Without the variable it is the base DPI, at which
// Scale changes nothing.
UINT expectedDpi() {
    const char* dpi = std::getenv("SORVEX_DPI");
    return dpi ? static_cast<UINT>(std::atoi(dpi)) : ui::win32::kBaseDpi;
}

// Reads the style afresh at each call, so the same handle can be asked before and after a setting
// changes.
DWORD styleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }

// The window's place in its parent's client area.
RECT placeIn(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    // Maps both corners in one call, from the screen (the null window) to the parent's client
    // area. The result can be compared directly with a control's scaled bounds, which are relative
    // to its parent as well.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A window that was never given a font answers WM_GETFONT with null. GetObjectW then fills nothing
// in and the result stays all zeros, which the height checks would report as a mismatch.
LOGFONTW fontOf(HWND window) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

// Whole-number halves lose up to half a pixel, which is why the centring tests allow a difference
// of 1.
POINT centreOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Every test gets a form of its own, shown and settled, on the one application that Forms() keeps
// for the whole run. Settings and event counts therefore start anew in each test, while anything
// set on Forms(), such as the main form, has to be undone by the test that set it.
class PeersTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.show();
        // The tests use real keys and pointer moves as well as messages, and those go to the
        // window in front.
        SetForegroundWindow(window.handle());
        settle();
    }

    // Our controls by class and caption, the way the e2e tests find them in the program.
    e2e::Control find(std::string_view className, std::string_view caption) const {
        // Waits up to two seconds for a match and throws if none turns up, so callers use the
        // result without checking it.
        return window.control(className, caption, 2s);
    }
    e2e::ListBox list() const { return e2e::ListBox(window.controlOfClass("ListBox", 0, 2s)); }
    e2e::Control memo() const {
        // The path box and the memo share the class "Edit", and only the memo is multi-line. The
        // style tells them apart whatever order the windows are listed in.
        for (const e2e::Control& c : window.controls())
            if (c.className() == "Edit" && (styleOf(c.handle()) & ES_MULTILINE)) return c;
        throw e2e::Error("no memo");
    }
    int count(const std::string& event) { return form.events[event]; }

    PeersForm form;
    // Built from the form above it, so the order of these members matters. The handle is asked for
    // before SetUp shows the form.
    e2e::Window window{ui::win32::WindowOf(form)};
    const UINT dpi = expectedDpi();
};

TEST_F(PeersTest, EveryControlIsARealWindowOfItsClassWithItsCaptionAsText) {
    struct Expected {
        const char* className;
        const char* caption;
    };
    const Expected expected[] = {
        {"SorvexGroupBox", "请选择要删除的文件类型"},
        {"SorvexGroupBox", "路径设置"},
        {"Button", "推荐(&G)"},
        {"Button", "开始清理(&Go)"},
        {"Static", "此处收集项目极少，如果有人收集到更多需要清理的位置可以告诉我，有好处的哟！~"},
        {"Static", "点这里访问作者博客"},
        {"Edit", "D:\\Program Files\\Tencent\\QQ2008\\"},
        {"SorvexTabPage", "按数量查看"},
        {"SorvexPanel", ""},
    };
    // The search itself is the check: it needs class and caption to match together. The busy panel
    // is found here although it is hidden.
    for (const Expected& e : expected) EXPECT_NO_THROW(find(e.className, e.caption)) << e.className << " " << e.caption;
    EXPECT_EQ(list().className(), "ListBox");
    EXPECT_NO_THROW(window.controlOfClass(PROGRESS_CLASSA, 0, 2s));
    EXPECT_EQ(e2e::TabControl(window.controlOfClass(WC_TABCONTROLA, 0, 2s)).count(), 2);
    EXPECT_EQ(window.title(), "界面控件测试");

    // The chart draws its own picture, so its window text is the readable form of its data. Adding
    // a bar first makes the comparison cover a summary with content.
    form.Chart.addBar(12, "清理前", ui::kRed);
    EXPECT_EQ(window.controlOfClass("SorvexChart", 0, 2s).text(), form.Chart.summary());
}

TEST_F(PeersTest, StylesFollowTheControlsSettings) {
    const HWND path = find("Edit", form.Path.caption()).handle();
    EXPECT_TRUE(styleOf(path) & ES_READONLY);
    form.Path.setReadOnly(false);
    EXPECT_FALSE(styleOf(path) & ES_READONLY);

    form.Log.add("第一行");
    const HWND log = memo().handle();
    // ES_AUTOHSCROLL is in the mask but not in the expected value: a multi-line edit with that
    // style would scroll sideways instead of wrapping its lines.
    EXPECT_EQ(styleOf(log) & (ES_MULTILINE | ES_READONLY | WS_VSCROLL | ES_AUTOHSCROLL), DWORD{ES_MULTILINE | ES_READONLY | WS_VSCROLL});

    const HWND note = find("Static", form.Note.caption()).handle();
    // SS_LEFT is zero, so it cannot be tested as a bit. The whole type field has to be masked out
    // and compared.
    EXPECT_EQ(styleOf(note) & SS_TYPEMASK, DWORD{SS_LEFT});
    form.Note.setWordWrap(false);
    EXPECT_EQ(styleOf(note) & SS_TYPEMASK, DWORD{SS_LEFTNOWORDWRAP});

    const DWORD frame = styleOf(window.handle());
    EXPECT_TRUE(frame & WS_MINIMIZEBOX);
    EXPECT_FALSE(frame & (WS_MAXIMIZEBOX | WS_THICKFRAME));
    // The client size is taken on both sides of the border change. The resizable frame may differ
    // in thickness, but the room for the controls must not shrink, so the outer window has to make
    // up the difference.
    RECT before{};
    GetClientRect(window.handle(), &before);
    form.setBorderStyle(ui::BorderStyle::Sizeable);
    EXPECT_TRUE(styleOf(window.handle()) & WS_THICKFRAME);
    EXPECT_FALSE(styleOf(window.handle()) & WS_MAXIMIZEBOX);
    RECT after{};
    GetClientRect(window.handle(), &after);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);

    // The system may add WS_EX_WINDOWEDGE to a window with a frame; nothing else stays.
    form.setAppWindow(true);
    // Compares the whole extended style instead of testing one bit, so a style left over from
    // before the change fails as well.
    EXPECT_EQ(GetWindowLongPtrW(window.handle(), GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE, WS_EX_APPWINDOW);
}

TEST_F(PeersTest, EnabledAndVisibleAreMirroredDownToTheChildren) {
    const e2e::ListBox checklist = list();
    const e2e::Control edit = find("Edit", form.Path.caption());
    form.Options.setEnabled(false);
    // IsWindowEnabled looks at the window's own state and not at its parents'. This holds only if
    // disabling the group box was passed on to the list's window too.
    EXPECT_FALSE(IsWindowEnabled(checklist.handle()));
    EXPECT_TRUE(edit.isEnabled());
    form.Options.setEnabled(true);
    EXPECT_TRUE(IsWindowEnabled(checklist.handle()));

    form.Paths.setVisible(false);
    EXPECT_FALSE(edit.isVisible());
    form.Paths.setVisible(true);
    EXPECT_TRUE(edit.isVisible());

    const e2e::Control busy = window.controlOfClass("SorvexPanel", 0, 2s);
    EXPECT_FALSE(busy.isVisible());
    form.Busy.setVisible(true);
    form.Busy.bringToFront();
    EXPECT_TRUE(busy.isVisible());
    // GW_CHILD gives the child at the top of the Z order.
    EXPECT_EQ(GetWindow(window.handle(), GW_CHILD), busy.handle()) << "the busy panel lies above everything";

    form.setCaption("新标题");
    EXPECT_EQ(window.title(), "新标题");
    form.Link.setCaption("访问博客");
    EXPECT_NO_THROW(find("Static", "访问博客"));
}

TEST_F(PeersTest, ClicksReachTheControlsOnlyWhileTheyCanBeUsed) {
    // BM_CLICK is sent, not posted, so the handler has run when the call returns and the count can
    // be read without pumping.
    find("Button", "推荐(&G)").send(BM_CLICK);
    EXPECT_EQ(count("Ok.click"), 1);
    form.Ok.setEnabled(false);
    find("Button", "推荐(&G)").send(BM_CLICK);
    EXPECT_EQ(count("Ok.click"), 1);

    // Real mouse input arrives through the queue, so unlike the sent clicks above it takes effect
    // only while messages are pumped.
    find("Button", "开始清理(&Go)").clickWithMouse();
    EXPECT_TRUE(pumpUntil([&] { return count("Go.click") == 1; })) << "a real click on the owner-drawn button";
    find("Static", "点这里访问作者博客").clickWithMouse();
    EXPECT_TRUE(pumpUntil([&] { return count("Link.click") == 1; })) << "a real click on the link label";
}

TEST_F(PeersTest, TheLinkLabelShowsTheHandAndItsColours) {
    const HWND link = find("Static", "点这里访问作者博客").handle();
    e2e::Element(link).hover();
    HCURSOR shown = nullptr;
    // The cursor changes when the label's WM_SETCURSOR is handled, hence the pumping. LoadCursorW
    // gives the same shared handle for a system cursor each time, so comparing handles is enough.
    EXPECT_TRUE(pumpUntil([&] {
        shown = GetCursor();
        return shown == LoadCursorW(nullptr, IDC_HAND);
    }));
    EXPECT_TRUE(fontOf(link).lfUnderline);
    const ui::win32::WindowDc dc(link);
    // Asks the parent for the label's colours just as a static control does before it paints. The
    // answer is set on the device context passed in, from which it is read back.
    SendMessageW(GetParent(link), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(link));
    EXPECT_EQ(GetTextColor(dc.get()), RGB(0, 0, 255));

    // The transparent label takes the colour of the shape under it, and follows it.
    const HWND cardText = find("Static", form.CardText.caption()).handle();
    const ui::win32::WindowDc cardDc(cardText);
    // Sends the question again on each call, so the second call shows whether the answer follows a
    // changed brush and is not a remembered one.
    const auto backdrop = [&] {
        SendMessageW(GetParent(cardText), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(cardDc.get()),
                     reinterpret_cast<LPARAM>(cardText));
        return GetBkColor(cardDc.get());
    };
    EXPECT_EQ(backdrop(), COLORREF{16311514});
    form.Card.setBrushColor(0x00FFFF);
    EXPECT_EQ(backdrop(), COLORREF{0x00FFFF});
}

TEST_F(PeersTest, ThePointerEntersAndLeavesOncePerVisitScrollBarIncluded) {
    const e2e::ListBox checklist = list();
    // The list has a scroll bar because its eight items of 13 need 104 in a height of 80. These
    // are screen coordinates, and the last 5 pixels before the right edge lie on that bar.
    RECT r = checklist.rect();
    e2e::moveMouseTo({r.left + 20, r.top + 10});
    ASSERT_TRUE(pumpUntil([&] { return count("List.enter") == 1; }));
    e2e::moveMouseTo({r.left + 30, r.bottom - 10});
    // Onto the scroll bar, the list's own frame.
    e2e::moveMouseTo({r.right - 5, (r.top + r.bottom) / 2});
    // The moves have to be handled before the counts below mean anything: they check that no
    // second enter and no leave came.
    settle();
    EXPECT_EQ(count("List.enter"), 1);
    EXPECT_EQ(count("List.leave"), 0);
    e2e::moveMouseTo({r.right + 40, r.bottom + 40});
    EXPECT_TRUE(pumpUntil([&] { return count("List.leave") == 1; }));
    EXPECT_EQ(count("List.enter"), 1);
}

// A leave can be delivered while the pointer still seems to be on the control (it raced a move
// back); the system's tracking has ended with it all the same, as the cancel here ends it. The
// control stays entered, and the real leave still comes once the pointer goes.
TEST_F(PeersTest, ALeaveWhileThePointerIsStillOnTheControlKeepsTheRealLeaveComing) {
    const e2e::Control ok = find("Button", "推荐(&G)");
    ok.hover();
    ASSERT_TRUE(pumpUntil([&] { return count("Ok.enter") == 1; }));
    settle();
    // Cancelling the tracking first and then posting the leave puts the button where a real stray
    // leave would: told of it, and no longer tracked by the system. It has to ask for tracking
    // again, or the later move away would go unnoticed.
    TRACKMOUSEEVENT cancel{};
    cancel.cbSize = sizeof cancel;
    cancel.dwFlags = TME_CANCEL | TME_LEAVE;
    cancel.hwndTrack = ok.handle();
    ASSERT_TRUE(TrackMouseEvent(&cancel));
    ASSERT_TRUE(PostMessageW(ok.handle(), WM_MOUSELEAVE, 0, 0));
    settle();
    EXPECT_EQ(count("Ok.leave"), 0) << "the pointer is still on the button";

    // Onto the form's bare face between the buttons and the group box.
    const RECT r = ok.rect();
    e2e::moveMouseTo({(r.left + r.right) / 2, r.top - Scale(4, dpi)});
    EXPECT_TRUE(pumpUntil([&] { return count("Ok.leave") == 1; }));
    EXPECT_EQ(count("Ok.enter"), 1);
}

// A move handled only once the pointer has gone on (a busy moment delays it): the system tracks
// no window the pointer is not over, so the leave has to come from the control itself.
TEST_F(PeersTest, AMoveHandledAfterThePointerWentOnStillEndsInALeave) {
    const e2e::Control ok = find("Button", "推荐(&G)");
    const RECT r = ok.rect();
    // The gap between the group box, which ends at 8 + 214 = 222, and the button, which starts at
    // 230. Four units above the button is 226, on the form itself.
    e2e::moveMouseTo({(r.left + r.right) / 2, r.top - Scale(4, dpi)});
    // Handles the real pointer moves first, so that the posted one below is the only move the
    // button gets.
    settle();
    // Claims a point inside the button while the pointer is really above it. The button counts as
    // entered, and must find out by itself that the pointer is elsewhere and report the leave.
    ASSERT_TRUE(PostMessageW(ok.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(Scale(10, dpi), Scale(10, dpi))));
    settle();
    EXPECT_EQ(count("Ok.enter"), 1);
    EXPECT_EQ(count("Ok.leave"), 1);
}

TEST_F(PeersTest, TheCheckListTicksOnItsBoxesAndSelectsOnItsTexts) {
    const e2e::ListBox checklist = list();
    ASSERT_EQ(checklist.itemCount(), form.List.count());
    EXPECT_EQ(checklist.itemText(3), "自定义表情");
    // The row height is 13 at the base DPI and must scale like the rest. The click positions below
    // depend on the same scale.
    EXPECT_EQ(checklist.send(LB_GETITEMHEIGHT), Scale(13, dpi));

    form.List.setChecked(1, true);
    // The list window carries each tick as the item's data, 1 or 0, where a program outside can
    // read it.
    EXPECT_EQ(checklist.itemData(1), 1);
    EXPECT_EQ(checklist.itemData(0), 0);

    // A selection by the program notifies nobody.
    form.List.setItemIndex(4);
    EXPECT_EQ(checklist.selectedIndex(), 4);
    EXPECT_EQ(count("List.click"), 0);

    const RECT item2 = checklist.itemRect(2);
    // Eight units from the left edge falls on the tick box, while the 80 used further down falls
    // on the text. A click on the box ticks and selects, yet counts as one click.
    e2e::clickMouseAt({item2.left + Scale(8, dpi), centreOf(item2).y});
    ASSERT_TRUE(pumpUntil([&] { return form.List.checked(2); })) << "a click on the tick box ticks";
    EXPECT_EQ(form.List.itemIndex(), 2);
    EXPECT_EQ(checklist.itemData(2), 1);
    EXPECT_EQ(count("List.click"), 1);

    const RECT item0 = checklist.itemRect(0);
    e2e::clickMouseAt({item0.left + Scale(80, dpi), centreOf(item0).y});
    ASSERT_TRUE(pumpUntil([&] { return form.List.itemIndex() == 0; })) << "a click on the text selects";
    EXPECT_FALSE(form.List.checked(0));
    EXPECT_EQ(count("List.click"), 2);

    // Goes to the list's window itself, for the item the previous click selected.
    PostMessageW(checklist.handle(), WM_CHAR, L' ', 0);
    EXPECT_TRUE(pumpUntil([&] { return form.List.checked(0); })) << "Space ticks the selected item";

    checklist.select(5);
    EXPECT_TRUE(pumpUntil([&] { return form.List.itemIndex() == 5; }));
    // The count goes from 2 to 3 through this selection alone, so ticking with Space was not
    // reported as a click.
    EXPECT_EQ(count("List.click"), 3);

    form.Options.setEnabled(false);
    checklist.select(6);
    // The refused selection gives nothing to wait for, so the queue is drained before checking
    // that both the control and its window still have item 5.
    settle();
    EXPECT_EQ(form.List.itemIndex(), 5);
    EXPECT_EQ(checklist.selectedIndex(), 5) << "a list that cannot be used keeps its selection";
}

TEST_F(PeersTest, TheMemoShowsItsLinesAndAppendsAddedOnes) {
    form.Log.add("检测到QQLive主程序所在路径：C:\\QQLive\\QQlive.exe");
    form.Log.add("");
    form.Log.add("===============读取配置文件=============");
    const e2e::Control log = memo();
    // Lines are joined by a line break and none follows the last, so the empty middle line shows
    // up as two breaks in a row. After clear() the next line must come without a break before it.
    EXPECT_EQ(log.text(), "检测到QQLive主程序所在路径：C:\\QQLive\\QQlive.exe\r\n\r\n===============读取配置文件=============");
    form.Log.clear();
    EXPECT_EQ(log.text(), "");
    form.Log.add("第一行");
    EXPECT_EQ(log.text(), "第一行");
}

TEST_F(PeersTest, ProgressAndPagesFollowTheControlAndTheUsersTab) {
    const e2e::Control bar = window.controlOfClass(PROGRESS_CLASSA, 0, 2s);
    form.Bar.setPosition(42);
    EXPECT_EQ(bar.send(PBM_GETPOS), 42);
    // With a wParam of FALSE the message returns the upper limit of the range.
    EXPECT_EQ(bar.send(PBM_GETRANGE, FALSE), 100);

    const e2e::TabControl tabs(window.controlOfClass(WC_TABCONTROLA, 0, 2s));
    const e2e::Control counts = find("SorvexTabPage", "按数量查看");
    const e2e::Control sizes = find("SorvexTabPage", "按体积查看");
    EXPECT_EQ(tabs.selectedIndex(), 0);
    EXPECT_TRUE(counts.isVisible());
    EXPECT_FALSE(sizes.isVisible());

    form.Pages.setActivePage(form.Sizes);
    EXPECT_EQ(tabs.selectedIndex(), 1);
    EXPECT_FALSE(counts.isVisible());
    EXPECT_TRUE(sizes.isVisible());

    // This is the user's direction: the choice is made in the tab window and the form has to
    // follow, while setActivePage above went from the form to the window.
    tabs.select(0);
    EXPECT_TRUE(pumpUntil([&] { return form.Pages.activePage() == &form.Counts; }));
    EXPECT_TRUE(counts.isVisible());
    EXPECT_FALSE(sizes.isVisible());

    form.Sizes.setCaption("按体积查看-以KB记算");
    wchar_t text[64]{};
    TCITEMW item{};
    // With TCIF_TEXT the tab control fills the buffer the item points to, at most cchTextMax
    // characters including the end. A tab's caption is not a window text, so it has to be read
    // this way.
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    tabs.send(TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, L"按体积查看-以KB记算");
}

TEST_F(PeersTest, TabFollowsTheTabOrderThroughTheContainers) {
    // The order follows from the last column of kLayout, container by container: Options (0) gives
    // its list, Paths (1) gives its edit and two buttons, then come Ok (2), Cancel (3) and Pages
    // (4). Busy (5) is hidden and gives no stop.
    const std::vector<HWND> expected = {
        list().handle(),
        find("Edit", form.Path.caption()).handle(),
        find("Button", "开始清理(&Go)").handle(),
        find("Button", "在线帮助(&H)").handle(),
        find("Button", "推荐(&G)").handle(),
        find("Button", "全不选(&N)").handle(),
        window.controlOfClass(WC_TABCONTROLA, 0, 2s).handle(),
    };
    SetFocus(expected.front());
    // Runs one step past the last entry: with seven stops, i = 7 gives index 0, so the final Tab
    // has to come back to the list.
    for (std::size_t i = 1; i <= expected.size(); ++i) {
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
        const HWND next = expected[i % expected.size()];
        EXPECT_TRUE(pumpUntil([&] { return GetFocus() == next; })) << "tab stop " << i;
    }
}

TEST_F(PeersTest, MnemonicsAndEscapePressTheirButtons) {
    SetFocus(list().handle());
    // Bit 29 of the lParam is the context code, which says that Alt was held. The dialog manager
    // then looks for the button whose caption marks that letter, here 在线帮助(&H).
    PostMessageW(GetFocus(), WM_SYSCHAR, L'h', 1 << 29);
    EXPECT_TRUE(pumpUntil([&] { return count("Help.click") == 1; })) << "Alt+H";
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(pumpUntil([&] { return count("Cancel.click") == 1; })) << "Escape";
    SetFocus(find("Button", "推荐(&G)").handle());
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(pumpUntil([&] { return count("Ok.click") == 1; })) << "Enter on the focused button";
    // Enter on the focused button must press that button alone, so Cancel still has only the press
    // from Escape.
    EXPECT_EQ(count("Cancel.click"), 1);
}

TEST_F(PeersTest, TheHintIsTheEditsTooltip) {
    const HWND edit = find("Edit", form.Path.caption()).handle();
    HWND tooltips = nullptr;
    // A tooltip is a top-level window with an owner, not a child of the form, so it is looked for
    // among the thread's windows. The callback gets the address of `tooltips` as its parameter and
    // returns FALSE at the first match to end the search.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM found) {
            if (e2e::Element(candidate).className() != "tooltips_class32") return TRUE;
            *reinterpret_cast<HWND*>(found) = candidate;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&tooltips));
    ASSERT_NE(tooltips, nullptr);
    EXPECT_EQ(GetWindow(tooltips, GW_OWNER), window.handle());
    wchar_t text[256]{};
    // The tooltip control knows a tool by window and id together. The tool belongs to the form's
    // window and has the edit's handle as its id, so both must be filled in like this to get the
    // text.
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window.handle();
    tool.uId = reinterpret_cast<UINT_PTR>(edit);
    tool.lpszText = text;
    SendMessageW(tooltips, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(e2e::narrow(text), form.Path.hint());
}

TEST_F(PeersTest, PlacesSizesAndFontsAreScaledByTheWindowsDpi) {
    EXPECT_EQ(GetDpiForWindow(window.handle()), dpi);
    RECT client{};
    GetClientRect(window.handle(), &client);
    EXPECT_EQ(client.right, Scale(kClient.width, dpi));
    EXPECT_EQ(client.bottom, Scale(kClient.height, dpi));
    const RECT outer = window.rect();
    // The form gives its outer size in unscaled units, so the window's pixels are converted back
    // before the comparison.
    EXPECT_EQ(form.outerSize().width, ui::win32::Unscale(outer.right - outer.left, dpi));

    const HWND go = find("Button", "开始清理(&Go)").handle();
    const RECT place = placeIn(go);
    const RECT expected = Scale(form.Go.bounds(), dpi);
    EXPECT_EQ(place.left, expected.left);
    EXPECT_EQ(place.top, expected.top);
    EXPECT_EQ(place.right, expected.right);
    EXPECT_EQ(place.bottom, expected.bottom);

    // A negative height is the height of the characters rather than of the line. The sign must
    // survive the scaling.
    EXPECT_EQ(fontOf(go).lfHeight, Scale(-11, dpi));
    const LOGFONTW busy = fontOf(find("Static", "清理中，请耐心等候。").handle());
    EXPECT_EQ(busy.lfHeight, Scale(-29, dpi));
    EXPECT_EQ(busy.lfCharSet, 134);
    EXPECT_STREQ(busy.lfFaceName, L"楷体_GB2312");

    // Labels and the image share the class "Static", and only the image answers with an icon.
    HWND image = nullptr;
    for (const e2e::Control& c : window.controls())
        if (c.className() == "Static" && c.send(STM_GETICON)) image = c.handle();
    ASSERT_NE(image, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(SendMessageW(image, STM_GETICON, 0, 0)), &info));
    BITMAP bitmap{};
    // A monochrome icon has no colour bitmap, in which case the mask gives the width.
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, Scale(32, dpi));
    // GetIconInfo makes copies of both bitmaps and leaves them to the caller. The icon itself
    // stays with its control and must not be destroyed here.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

// A move to a monitor of another DPI, as Windows announces it: every place, size and font follows.
TEST_F(PeersTest, AMoveToAMonitorOfAnotherDpiScalesEverythingAgain) {
    // A DPI different from the current one in every run: 120 after 96, 168 after 144.
    const UINT moved = dpi + 24;
    // At the screen's corner, so the larger window fits on the test screen.
    RECT suggested{0, 0, Scale(kClient.width + 16, moved), Scale(kClient.height + 39, moved)};
    // Windows passes the new DPI in both halves of the wParam and the proposed window rectangle in
    // the lParam. Sent directly, the message has been handled in full when the checks below begin.
    window.send(WM_DPICHANGED, MAKEWPARAM(moved, moved), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window.rect().right - window.rect().left, suggested.right - suggested.left);

    const HWND go = find("Button", "开始清理(&Go)").handle();
    const RECT expected = Scale(form.Go.bounds(), moved);
    const RECT place = placeIn(go);
    EXPECT_EQ(place.left, expected.left);
    EXPECT_EQ(place.bottom, expected.bottom);
    EXPECT_EQ(fontOf(go).lfHeight, Scale(-11, moved));
    EXPECT_EQ(list().send(LB_GETITEMHEIGHT), Scale(13, moved));
    const RECT chart = placeIn(window.controlOfClass("SorvexChart", 0, 2s).handle());
    EXPECT_EQ(chart.right - chart.left, Scale(form.Chart.bounds().width, moved)) << "the chart follows through its context";
}

TEST_F(PeersTest, AFormOfItsOwnIsCentredOnTheScreensWorkArea) {
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the size is set beforehand.
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const POINT screen = centreOf(monitor.rcWork);
    const POINT centre = centreOf(window.rect());
    EXPECT_LE(std::abs(centre.x - screen.x), 1);
    EXPECT_LE(std::abs(centre.y - screen.y), 1);
}

// The manifest brings in the side-by-side common controls 6.0, the only ones that draw in the
// visual style; version 6 alone implements BUTTON itself, so our buttons' class procedure lies in
// it (with version 5 it lies in user32). Neither DllGetVersion nor the file version tells under
// Wine, whose version 6 reports 5.81 in both.
TEST_F(PeersTest, TheControlsAreServedByTheCommonControlsVersion6) {
    const HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    std::wstring path = win32::ModuleFileName(comctl);
    // Lowers the path in place, since the search below tells upper and lower case apart.
    CharLowerW(path.data());
    EXPECT_NE(path.find(L"common-controls_6595b64144ccf1df_6.0."), std::wstring::npos) << e2e::narrow(path);

    const HWND button = find("Button", "推荐(&G)").handle();
    const auto procedure = reinterpret_cast<LPCWSTR>(GetClassLongPtrW(button, GCLP_WNDPROC));
    HMODULE owner = nullptr;
    // Finds the module whose code contains the given address. The reference count is left alone,
    // so there is no handle to free afterwards.
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   procedure, &owner));
    EXPECT_EQ(owner, comctl);
}

TEST_F(PeersTest, AClosePressedDuringAHandlerWaitsForTheHandlerToReturn) {
    bool shownInside = false;
    // Replaces the counting handler. Capturing the locals by reference works because the click is
    // sent and the handler has returned before the test goes on.
    form.Ok.onClick = [&] {
        SendMessageW(window.handle(), WM_CLOSE, 0, 0);
        // WM_CLOSE was sent and has been handled by now, yet the form must still be open and
        // visible. The close is carried out once the handler has returned, which the checks after
        // the click confirm.
        shownInside = IsWindowVisible(window.handle()) && !form.closed();
    };
    find("Button", "推荐(&G)").send(BM_CLICK);
    EXPECT_TRUE(shownInside);
    EXPECT_TRUE(form.closed());
    EXPECT_FALSE(window.isVisible());
}

constexpr ui::LayoutRow kDialogLayout[] = {
    {Kind::Memo, "Log", "", {8, 8, 240, 60}, "", 0},
    {Kind::Button, "Close", "", {158, 76, 90, 25}, "关闭(&C)", 1},
};

// A small dialog for the modal test: it is centred on the main form, takes the focus in a
// read-only memo, and closes through a button that Escape presses as well.
class DialogForm : public ui::Form {
public:
    DialogForm() : ui::Form(Forms(), "DialogForm", {256, 110}, kDialogLayout) {
        setCaption("模态窗口");
        setPlacement(ui::Placement::MainFormCenter);
        setBorderStyle(ui::BorderStyle::Sizeable);
        Log.setReadOnly(true);
        Log.setVerticalScrollBar(true);
        Close.setCancel(true);
        Close.onClick = [this] { close(); };
    }
    ui::Memo& Log = control<ui::Memo>("Log");
    ui::Button& Close = control<ui::Button>("Close");
};

constexpr ui::LayoutRow kListLayout[] = {{Kind::ListView, "Files", "", {8, 8, 300, 120}, "", 0}};

// A report list of its own, beside the form with every other kind.
class ListForm : public ui::Form {
public:
    ListForm() : ui::Form(Forms(), "ListForm", {316, 136}, kListLayout) {
        setCaption("列表测试");
        Files.setColumns({{"文件", 180, false}, {"大小", 80, true}});
        // Each size has its shown text and a number beside it. The rows are given unsorted, in the
        // order b, a, c, so that the order before and after a sort can be told apart.
        Files.setRows({{{"b.dat"}, {"2 KB", 2048}}, {{"a.dat"}, {"1 KB", 10}}, {{"c.dat"}, {"9 KB", 9000}}});
    }
    ui::ListView& Files = control<ui::ListView>("Files");
};

TEST_F(PeersTest, TheReportListShowsItsRowsUnderScaledColumnsAndSortsOnAHeaderClick) {
    ListForm other;
    other.show();
    const e2e::Window listWindow(ui::win32::WindowOf(other));
    SetForegroundWindow(listWindow.handle());
    settle();
    const e2e::ListView files(listWindow.controlOfClass(WC_LISTVIEWA, 0, 2s));
    EXPECT_EQ(styleOf(files.handle()) & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    EXPECT_EQ(files.header(0), "文件");
    EXPECT_EQ(files.header(1), "大小");
    EXPECT_EQ(files.send(LVM_GETCOLUMNWIDTH, 0), Scale(180, dpi));
    EXPECT_EQ(files.send(LVM_GETCOLUMNWIDTH, 1), Scale(80, dpi));
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(files.rows(), (Rows{{"b.dat", "2 KB"}, {"a.dat", "1 KB"}, {"c.dat", "9 KB"}}));

    // The first click on the size column puts the largest on top: 9000, 2048, 10.
    files.clickHeader(1);
    EXPECT_TRUE(pumpUntil([&] { return other.Files.sortColumn() == 1; }));
    EXPECT_EQ(files.rows(), (Rows{{"c.dat", "9 KB"}, {"b.dat", "2 KB"}, {"a.dat", "1 KB"}}));
    HDITEMW sizeHeader{};
    sizeHeader.mask = HDI_FORMAT;
    const HWND header = reinterpret_cast<HWND>(files.send(LVM_GETHEADER));
    ASSERT_TRUE(SendMessageW(header, HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&sizeHeader)));
    EXPECT_NE(sizeHeader.fmt & HDF_SORTDOWN, 0);

    // Replacing the rows must keep the chosen sort: they are given as 1, 3000 and shown as 3000,
    // 1.
    other.Files.setRows({{{"d.dat"}, {"1 KB", 1}}, {{"e.dat"}, {"3 KB", 3000}}});
    EXPECT_EQ(files.rows(), (Rows{{"e.dat", "3 KB"}, {"d.dat", "1 KB"}}));
    other.close();
}

// A path column keeps each path's end in view: two long paths that differ only in their last name
// look different even in a narrow column, while the list still holds, tells and tips the whole path.
constexpr ui::LayoutRow kPathLayout[] = {{Kind::ListView, "Files", "", {8, 8, 300, 120}, "", 0}};

class PathForm : public ui::Form {
public:
    PathForm() : ui::Form(Forms(), "PathForm", {316, 136}, kPathLayout) {
        setCaption("路径测试");
        Files.setColumns({{"文件", 150, false, true}, {"大小", 80, true}});
        Files.setRows({{{kLong + "first.dat"}, {"1 KB", 1}}, {{kLong + "other.dat"}, {"2 KB", 2}}});
    }
    // Shared with the test, which rebuilds the full paths from it. It is far wider than the 150
    // units of the column, so a path cut at its end would look the same in both rows.
    inline static const std::string kLong = "C:\\Program Files\\Tencent\\QQ2008\\10001234\\CustomFaceRecv\\Cache\\";
    ui::ListView& Files = control<ui::ListView>("Files");
};

// What the screen shows of a rectangle of the screen.
std::vector<COLORREF> pixelsOf(const RECT& r) {
    // The null window stands for the whole screen. The pixels are those really visible, so the
    // window has to be in front when they are read.
    const ui::win32::WindowDc screen(nullptr);
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(screen.get(), x, y));
    return pixels;
}

TEST_F(PeersTest, APathColumnShowsTheEndOfEachPathAndTipsTheWholeOne) {
    PathForm other;
    other.show();
    const e2e::Window listWindow(ui::win32::WindowOf(other));
    SetForegroundWindow(listWindow.handle());
    settle();
    const e2e::ListView files(listWindow.controlOfClass(WC_LISTVIEWA, 0, 2s));
    EXPECT_EQ(files.cell(0, 0), PathForm::kLong + "first.dat") << "the list holds the whole path";

    const auto cellOnScreen = [&](int row) {
        RECT cell{};
        // LVM_GETSUBITEMRECT reads its input from the rectangle it fills: the column in `top` and
        // the wanted part in `left`. The label part is asked for because the bounds of column 0
        // would cover the entire row.
        cell.top = 0;
        cell.left = LVIR_LABEL;
        files.send(LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
        MapWindowPoints(files.handle(), nullptr, reinterpret_cast<POINT*>(&cell), 2);
        return cell;
    };
    std::vector<COLORREF> first;
    std::vector<COLORREF> second;
    // Both cells are read again in each round, since the painting may reach the screen later than
    // the messages that caused it.
    EXPECT_TRUE(pumpUntil([&] {
        first = pixelsOf(cellOnScreen(0));
        second = pixelsOf(cellOnScreen(1));
        return !first.empty() && first != second;
    })) << "the names at the ends are cut off";

    // The tooltip the list asks for is the whole path.
    wchar_t tip[512]{};
    // The notification the list sends its parent when a tooltip is due, here sent by hand so that
    // no hovering is needed. The answer is written into `tip`, which must therefore have room for
    // a whole path.
    NMLVGETINFOTIPW ask{};
    ask.hdr.hwndFrom = files.handle();
    ask.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(files.handle()));
    ask.hdr.code = LVN_GETINFOTIPW;
    ask.pszText = tip;
    ask.cchTextMax = static_cast<int>(std::size(tip));
    ask.iItem = 1;
    SendMessageW(listWindow.handle(), WM_NOTIFY, ask.hdr.idFrom, reinterpret_cast<LPARAM>(&ask));
    EXPECT_EQ(e2e::narrow(tip), PathForm::kLong + "other.dat");

    // And what a screen reader reads of a row: the whole path, then the other cells.
    {
        // Must live as long as the accessibility calls in this block, which use COM, and ends with
        // the block.
        const e2e::ComApartment com;
        const std::vector<e2e::AccessibleFacts> rows = e2e::accessibleItems(files.handle());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].name, PathForm::kLong + "other.dat");
        EXPECT_EQ(rows[1].description, "大小: 2 KB");
        EXPECT_NE(e2e::accessibleOf(files.handle()).description.find("Ctrl+1"), std::string::npos);
    }

    // Ctrl and a column's number sort by it, as its header does.
    SetFocus(files.handle());
    // The shortcut counts columns from 1 while sortColumn() counts from 0, so Ctrl+2 sorts by
    // column 1.
    e2e::pressKey('2', {VK_CONTROL});
    EXPECT_TRUE(pumpUntil([&] { return other.Files.sortColumn() == 1; }));
    EXPECT_EQ(files.cell(0, 0), PathForm::kLong + "other.dat") << "the largest first";
    other.close();
}

constexpr ui::LayoutRow kLinkLayout[] = {
    {Kind::Button, "Before", "", {8, 8, 90, 25}, "按钮", 0},
    {Kind::Label, "Link", "", {8, 40, 140, 13}, "点这里访问作者博客", 1},
};

// Unlike the Link of PeersForm, which only looks like a link, this label is made one with setLink.
// It counts its clicks so that each way of opening it can be told from the last.
class LinkForm : public ui::Form {
public:
    LinkForm() : ui::Form(Forms(), "LinkForm", {160, 60}, kLinkLayout) {
        setCaption("链接测试");
        Link.setLink(true);
        Link.onClick = [this] { ++clicks; };
    }
    ui::Label& Link = control<ui::Label>("Link");
    int clicks = 0;
};

TEST_F(PeersTest, ALinkLabelIsATabStopThatEnterAndSpaceOpenAndIsToldAsALink) {
    LinkForm other;
    other.show();
    const e2e::Window linkWindow(ui::win32::WindowOf(other));
    SetForegroundWindow(linkWindow.handle());
    settle();
    const HWND button = linkWindow.control("Button", "按钮", 2s).handle();
    const HWND link = linkWindow.control("Static", "点这里访问作者博客", 2s).handle();
    EXPECT_TRUE(styleOf(link) & WS_TABSTOP);
    SetFocus(button);
    PostMessageW(button, WM_KEYDOWN, VK_TAB, 0);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == link; }));
    // Pumping passes this key through the dialog manager, which uses Enter for buttons. The link
    // has to get it all the same.
    PostMessageW(link, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(pumpUntil([&] { return other.clicks == 1; })) << "Enter";
    PostMessageW(link, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(pumpUntil([&] { return other.clicks == 2; })) << "Space";

    const e2e::ComApartment com;
    const e2e::AccessibleFacts facts = e2e::accessibleOf(link);
    EXPECT_EQ(facts.role, ROLE_SYSTEM_LINK);
    EXPECT_TRUE(facts.state & STATE_SYSTEM_LINKED);
    EXPECT_TRUE(facts.state & STATE_SYSTEM_FOCUSED);
    // The action takes effect before the call returns, so the third click is checked without
    // pumping.
    e2e::doAccessibleAction(link, CHILDID_SELF);
    EXPECT_EQ(other.clicks, 3);
    other.close();
}

TEST_F(PeersTest, AModalWindowDisablesTheMainFormAndHandsTheActivationBack) {
    // Has to come before the dialog is made, whose window takes the main form's window as its
    // owner.
    Forms().setMainForm(&form);
    DialogForm dialog;
    const HWND dialogWindow = ui::win32::WindowOf(dialog);
    EXPECT_EQ(GetWindow(dialogWindow, GW_OWNER), window.handle());

    struct Seen {
        bool mainDisabled = false;
        bool dialogEnabled = false;
        bool centred = false;
        bool memoFocused = false;
    } seen;
    // showModal does not return until the dialog is closed, so a timer running inside its loop is
    // the way to look at the dialog meanwhile. What it finds is stored in `seen` and checked
    // afterwards.
    ui::Timer watch(dialog, 20);
    int ticks = 0;
    watch.onTimer = [&] {
        ++ticks;
        if (ticks == 1) {
            seen.mainDisabled = !IsWindowEnabled(window.handle());
            seen.dialogEnabled = IsWindowEnabled(dialogWindow) && IsWindowVisible(dialogWindow);
            const POINT a = centreOf(e2e::Element(dialogWindow).rect());
            const POINT b = centreOf(window.rect());
            seen.centred = std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
            seen.memoFocused = GetParent(GetFocus()) == dialogWindow && e2e::Element(GetFocus()).className() == "Edit";
            // Escape from inside the read-only memo, through the modal loop's dialog keys.
            PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
        }
        // 250 ticks of 20 ms make about five seconds. The check after the loop expects fewer, so
        // an end forced here fails the test.
        if (ticks > 250) dialog.close();  // the loop never got Escape: end the test rather than hang
    };
    watch.setEnabled(true);
    dialog.showModal();

    EXPECT_LT(ticks, 250);
    EXPECT_TRUE(seen.mainDisabled);
    EXPECT_TRUE(seen.dialogEnabled);
    EXPECT_TRUE(seen.centred);
    EXPECT_TRUE(seen.memoFocused);
    EXPECT_FALSE(IsWindowVisible(dialogWindow));
    EXPECT_TRUE(IsWindowEnabled(window.handle()));
    EXPECT_EQ(GetActiveWindow(), window.handle());
    // The form goes away with this test while the application lives on, so it must not keep
    // pointing to it.
    Forms().setMainForm(nullptr);
}

TEST_F(PeersTest, ClosingTheMainFormEndsTheMessageLoop) {
    ui::Timer closer(form, 20);
    closer.onTimer = [&] { form.close(); };
    closer.setEnabled(true);
    // Returns only when the main form has closed, which the timer brings about from inside the
    // loop, so the timer has to be running before this call.
    EXPECT_EQ(ui::win32::RunMainLoop(form), 0);
    EXPECT_TRUE(form.closed());
    Forms().setMainForm(nullptr);
}

// The error box runs its own loop; a thread timer inside that loop reads the box and closes it.
struct ErrorBoxSeen {
    std::string text;
    HWND owner = nullptr;
};
// A timer procedure has no parameter for data of the caller's own, so what it saw is left here for
// the test.
ErrorBoxSeen g_errorBox;

void CALLBACK AnswerErrorBox(HWND, UINT, UINT_PTR timer, DWORD) {
    const auto box = e2e::findMessageBox(GetCurrentProcessId());
    // The timer may fire before the box is up. It then simply comes round again 50 ms later.
    if (!box) return;
    // A timer without a window gets its id from the system, not from the caller, so it is ended by
    // the id passed in. It is ended before the box is answered, so this runs to its end just once.
    KillTimer(nullptr, timer);
    g_errorBox = {box->text(), GetWindow(box->window().handle(), GW_OWNER)};
    PostMessageW(box->window().handle(), WM_COMMAND, IDOK, 0);
}

TEST_F(PeersTest, AnExceptionLeftByAHandlerIsShownInAnErrorBoxOverTheForm) {
    form.Ok.onClick = [] { throw std::runtime_error("无法删除文件"); };
    // Set before the click, because sending the click does not return until the error box has been
    // closed. The box's own loop dispatches the timer.
    SetTimer(nullptr, 0, 50, AnswerErrorBox);
    find("Button", "推荐(&G)").send(BM_CLICK);
    EXPECT_EQ(g_errorBox.text, "无法删除文件");
    EXPECT_EQ(g_errorBox.owner, window.handle());
}

TEST_F(PeersTest, Screenshot) {
    form.List.setChecked(0, true);
    form.List.setChecked(2, true);
    form.List.setItemIndex(2);
    form.Log.add("检测到QQLive主程序所在路径：");
    form.Log.add("C:\\Program Files\\Tencent\\QQLive\\QQlive.exe");
    form.Log.add("");
    form.Log.add("===============读取配置文件=============");
    form.Chart.addBar(1234, "清理前", 255);
    form.Chart.addBar(321, "清理后", 65280);
    // The DPI in the name keeps the pictures of the two runs apart.
    const std::string name = "ui_peers_" + std::to_string(dpi) + "dpi";
    saveSettledScreenshot(window, name);
    // The second picture shows the busy panel over the tab control, which it partly covers, so it
    // has to be raised as well as shown.
    form.Busy.setVisible(true);
    form.Busy.bringToFront();
    form.Bar.setPosition(60);
    saveSettledScreenshot(window, name + "_busy");
}

}  // namespace

// The forms' application is not made here but by the first test's form, on this same thread, where
// the tests run and pump their messages.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
