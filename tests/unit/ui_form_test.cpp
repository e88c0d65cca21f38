// The in-memory face of the form library: what every window relies on when no native window exists.

#include "fakes/HeadlessPlatform.h"
#include "ui/Form.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ui::Kind;

constexpr ui::LayoutRow kLayout[] = {
    {Kind::GroupBox, "Box", "", {10, 10, 200, 100}, "box", 1},
    {Kind::Button, "Inner", "Box", {5, 20, 80, 25}, "inner", 0},
    {Kind::Button, "Ok", "", {10, 120, 80, 25}, "&OK", 0},
    {Kind::Button, "Cancel", "", {100, 120, 80, 25}, "Cancel", 2},
    {Kind::CheckListBox, "List", "", {10, 150, 100, 60}, ""},
    {Kind::Label, "Caption", "", {120, 150, 60, 13}, "text"},
};

class TestForm : public ui::Form {
public:
    explicit TestForm(ui::Application& forms) : ui::Form(forms, "TestForm", {300, 220}, kLayout) {}
    ui::GroupBox& Box = control<ui::GroupBox>("Box");
    ui::Button& Inner = control<ui::Button>("Inner");
    ui::Button& Ok = control<ui::Button>("Ok");
    ui::Button& Cancel = control<ui::Button>("Cancel");
    ui::CheckListBox& List = control<ui::CheckListBox>("List");
    ui::Timer Ticker{*this, 20};
};

class FormTest : public ::testing::Test {
protected:
    sorvex::test::HeadlessPlatform platform;
    ui::Application forms{platform};
};

TEST_F(FormTest, LayoutTableGivesParentsBoundsCaptionsAndTabOrder) {
    TestForm form(forms);
    EXPECT_EQ(form.Inner.parent(), &form.Box);
    EXPECT_EQ(form.Ok.parent(), &form);
    EXPECT_EQ(form.Inner.bounds(), (ui::Rect{5, 20, 80, 25}));
    EXPECT_EQ(form.Ok.caption(), "&OK");
    const auto order = form.tabOrder(form);
    ASSERT_EQ(order.size(), 3u);  // the list and the label take no part
    EXPECT_EQ(order[0], &form.Ok);
    EXPECT_EQ(order[1], &form.Box);
    EXPECT_EQ(order[2], &form.Cancel);
    EXPECT_FALSE(form.visible());
    EXPECT_THROW(form.control<ui::Label>("Ok"), std::logic_error);
    EXPECT_THROW(form.control<ui::Label>("Missing"), std::logic_error);
}

TEST_F(FormTest, AChildLaidOutBeforeItsParentIsRefused) {
    constexpr ui::LayoutRow bad[] = {{Kind::Button, "B", "Later", {}, ""}, {Kind::Panel, "Later", "", {}, ""}};
    EXPECT_THROW(ui::Form(forms, "Bad", {10, 10}, bad), std::logic_error);
}

TEST_F(FormTest, ClicksReachOnlyUsableShownControls) {
    TestForm form(forms);
    form.show();
    int clicks = 0;
    form.Inner.onClick = [&] { ++clicks; };
    form.Inner.click();
    form.Box.setEnabled(false);  // a disabled parent disables what it holds
    form.Inner.click();
    form.Box.setEnabled(true);
    form.Box.setVisible(false);
    form.Inner.click();
    form.Box.setVisible(true);
    form.Inner.setEnabled(false);
    form.Inner.click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, AnExceptionInAHandlerIsReportedNotThrown) {
    TestForm form(forms);
    form.show();
    form.Ok.onClick = [] { throw std::runtime_error("disk on fire"); };
    EXPECT_NO_THROW(form.Ok.click());
    ASSERT_EQ(platform.errors.size(), 1u);
    EXPECT_EQ(platform.errors[0], "disk on fire");
    EXPECT_FALSE(form.inHandler());
}

TEST_F(FormTest, CloseDuringAHandlerWaitsUntilItReturns) {
    TestForm form(forms);
    form.show();
    bool closedInside = true;
    form.Ok.onClick = [&] {
        form.close();
        closedInside = form.closed();
    };
    form.Ok.click();
    EXPECT_FALSE(closedInside);
    EXPECT_TRUE(form.closed());
    EXPECT_FALSE(form.visible());
}

TEST_F(FormTest, ModalShowDisablesTheOtherShownFormsUntilItCloses) {
    TestForm owner(forms);
    owner.show();
    TestForm hidden(forms);  // never shown: left alone
    TestForm modal(forms);
    bool ownerEnabledMeanwhile = true;
    bool modalVisibleMeanwhile = false;
    platform.onModal = [&](ui::Form& shown) {
        ownerEnabledMeanwhile = owner.enabled();
        modalVisibleMeanwhile = shown.visible();
    };
    modal.showModal();
    EXPECT_FALSE(ownerEnabledMeanwhile);
    EXPECT_TRUE(modalVisibleMeanwhile);
    EXPECT_TRUE(owner.enabled());
    EXPECT_TRUE(hidden.enabled());
    EXPECT_TRUE(modal.closed());
}

TEST_F(FormTest, EscapePressesTheCancelButton) {
    TestForm form(forms);
    form.show();
    int cancelled = 0;
    form.Cancel.onClick = [&] { ++cancelled; };
    form.pressEscape();
    EXPECT_EQ(cancelled, 0);  // no cancel button yet
    form.Cancel.setCancel(true);
    form.pressEscape();
    EXPECT_EQ(cancelled, 1);
}

TEST_F(FormTest, TimersTickAsTimePassesAndReEnablingKeepsTheCountdown) {
    TestForm form(forms);
    int ticks = 0;
    form.Ticker.onTimer = [&] { ++ticks; };
    form.advanceTime(100);
    EXPECT_EQ(ticks, 0);  // off at start
    form.Ticker.setEnabled(true);
    form.advanceTime(19);
    form.Ticker.setEnabled(true);  // already on: the countdown goes on
    form.advanceTime(1);
    EXPECT_EQ(ticks, 1);
    form.advanceTime(45);
    EXPECT_EQ(ticks, 3);
    form.Ticker.setEnabled(false);
    form.Ticker.setEnabled(true);  // off and on again: a fresh countdown
    form.advanceTime(19);
    EXPECT_EQ(ticks, 3);
    form.Ticker.setEnabled(false);
    form.Ticker.tick();
    EXPECT_EQ(ticks, 3);
}

// Win32's list box sends LBN_SELCHANGE for the user's selection only; the windows rely on that.
TEST_F(FormTest, CheckListBoxRaisesClickForTheUsersSelectionOnly) {
    TestForm form(forms);
    form.List.setItems({"a", "b", "c"});
    int clicks = 0;
    form.List.onClick = [&] { ++clicks; };
    form.List.setItemIndex(1);
    form.List.setChecked(1, true);
    EXPECT_EQ(clicks, 0);
    form.List.userSelect(1);  // already selected: no change, no event
    EXPECT_EQ(clicks, 0);
    form.List.userSelect(2);
    EXPECT_EQ(clicks, 1);
    form.List.userToggle(0);  // a click on a tick box selects its item too
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(form.List.itemIndex(), 0);
    EXPECT_TRUE(form.List.checked(0));
    form.List.setEnabled(false);
    form.List.userToggle(0);
    EXPECT_TRUE(form.List.checked(0));
    EXPECT_FALSE(form.List.checked(7));  // out of range reads as unticked
}

TEST_F(FormTest, ProgressBarPagesAndChartKeepTheirState) {
    constexpr ui::LayoutRow rows[] = {
        {Kind::ProgressBar, "pb", "", {}, ""},
        {Kind::TabControl, "Pages", "", {}, ""},
        {Kind::TabPage, "One", "Pages", {}, "one"},
        {Kind::TabPage, "Two", "Pages", {}, "two"},
        {Kind::Chart, "Chart", "Two", {}, ""},
        {Kind::Memo, "Memo", "", {}, ""},
    };
    ui::Form form(forms, "Parts", {100, 100}, rows);
    auto& pb = form.control<ui::ProgressBar>("pb");
    pb.setRange(0, 100);
    pb.setPosition(150);
    EXPECT_EQ(pb.position(), 100);
    pb.setPosition(-3);
    EXPECT_EQ(pb.position(), 0);

    auto& pages = form.control<ui::TabControl>("Pages");
    EXPECT_EQ(pages.activePage(), &form.control<ui::TabPage>("One"));
    pages.userSelectPage(1);
    EXPECT_EQ(pages.activePage(), &form.control<ui::TabPage>("Two"));
    pages.setActivePage(form.control<ui::TabPage>("One"));
    EXPECT_EQ(pages.activePage()->caption(), "one");

    auto& chart = form.control<ui::Chart>("Chart");
    chart.addBar(123, "清理前", 255);
    chart.addBar(4.5, "清理后", 65280);
    EXPECT_EQ(chart.summary(), "清理前: 123\n清理后: 4.5");
    chart.clearSeries();
    EXPECT_TRUE(chart.bars().empty());

    auto& memo = form.control<ui::Memo>("Memo");
    memo.add("");
    memo.add("line");
    EXPECT_EQ(memo.lines(), (std::vector<std::string>{"", "line"}));
    memo.clear();
    EXPECT_TRUE(memo.lines().empty());
}

}  // namespace

namespace {

// Column 0 text, column 1 numeric; rows named for what they hold, sizes with ties.
std::vector<ui::ListRow> SizedRows() {
    return {{{"b.dat"}, {"2 KB", 2048}}, {{"a.dat"}, {"1 KB", 10}}, {{"c.dat"}, {"2 KB", 2048}}, {{"d.dat"}, {"9 KB", 9000}}};
}

std::vector<std::string> Names(const ui::ListView& list) {
    std::vector<std::string> names;
    for (const ui::ListRow& row : list.rows()) names.push_back(row[0].text);
    return names;
}

constexpr ui::LayoutRow kListLayout[] = {{Kind::ListView, "Files", "", {10, 10, 200, 100}, "", 0}};

struct HeaderClicks {
    const char* name;
    std::vector<int> clicks;
    std::vector<std::string> order;
};

}  // namespace

TEST_F(FormTest, ListViewHeaderClicksSortByTheColumnAndAgainTheOtherWay) {
    const HeaderClicks cases[] = {
        {"as given", {}, {"b.dat", "a.dat", "c.dat", "d.dat"}},
        // Sizes start with the largest; equal sizes keep the order they were given in.
        {"size", {1}, {"d.dat", "b.dat", "c.dat", "a.dat"}},
        {"size twice", {1, 1}, {"a.dat", "b.dat", "c.dat", "d.dat"}},
        {"name", {0}, {"a.dat", "b.dat", "c.dat", "d.dat"}},
        {"name twice", {0, 0}, {"d.dat", "c.dat", "b.dat", "a.dat"}},
        {"name then size", {0, 1}, {"d.dat", "b.dat", "c.dat", "a.dat"}},
        {"no such column", {2}, {"b.dat", "a.dat", "c.dat", "d.dat"}},
    };
    for (const HeaderClicks& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Form form(forms, "ListForm", {220, 120}, kListLayout);
        auto& list = form.control<ui::ListView>("Files");
        list.setColumns({{"文件", 120, false}, {"大小", 60, true}});
        list.setRows(SizedRows());
        for (int column : c.clicks) list.userClickHeader(column);
        EXPECT_EQ(Names(list), c.order);
    }
}

TEST_F(FormTest, ListViewKeepsItsSortForNewRowsAndIgnoresClicksWhileDisabled) {
    ui::Form form(forms, "ListForm", {220, 120}, kListLayout);
    auto& list = form.control<ui::ListView>("Files");
    list.setColumns({{"文件", 120, false}, {"大小", 60, true}});
    list.userClickHeader(1);
    list.setRows(SizedRows());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"d.dat", "b.dat", "c.dat", "a.dat"}));
    EXPECT_EQ(list.sortColumn(), 1);
    EXPECT_TRUE(list.sortDescending());
    list.setEnabled(false);
    list.userClickHeader(0);
    EXPECT_EQ(list.sortColumn(), 1);
    // New columns mean the old sort no longer applies.
    list.setColumns({{"文件", 120, false}});
    EXPECT_EQ(list.sortColumn(), -1);
}

namespace {

TEST(Mnemonic, IsTheLetterAfterTheSingleAmpersandInUpperCase) {
    const std::pair<const char*, char> cases[] = {
        {"推荐(&G)", 'G'}, {"开始清理(&Go)", 'G'}, {"&ok", 'O'}, {"A && B", 0}, {"A && &B", 'B'}, {"plain", 0}, {"end&", 0},
    };
    for (const auto& [caption, letter] : cases) EXPECT_EQ(ui::MnemonicOf(caption), letter) << caption;
}

constexpr ui::LayoutRow kKeysLayout[] = {
    {Kind::Label, "PathLabel", "", {10, 10, 100, 13}, "路径(&P)："},
    {Kind::Edit, "Path", "", {10, 25, 100, 21}, "", 0},
    {Kind::Button, "Once", "", {10, 60, 80, 25}, "浏览(&V)", 1},
    {Kind::Button, "First", "", {100, 60, 80, 25}, "推荐(&G)", 3},
    {Kind::Button, "Second", "", {190, 60, 80, 25}, "开始(&Go)", 2},
};

class KeysForm : public ui::Form {
public:
    explicit KeysForm(ui::Application& forms) : ui::Form(forms, "KeysForm", {300, 100}, kKeysLayout) {
        for (const auto& c : controls()) c->onClick = [this, name = c->name()] { clicked.push_back(name); };
    }
    std::vector<std::string> clicked;
};

TEST(Mnemonic, OneOwnerIsPressedAndASharedLetterOnlyMovesTheFocus) {
    sorvex::test::HeadlessPlatform platform;
    ui::Application forms(platform);
    KeysForm form(forms);
    form.show();
    EXPECT_TRUE(form.pressMnemonic('v'));
    EXPECT_EQ(form.clicked, std::vector<std::string>{"Once"});
    EXPECT_EQ(form.focused(), form.find("Once"));
    EXPECT_EQ(form.focusInput(), ui::Input::Keyboard);

    // In tab order, round and round, pressing neither.
    EXPECT_TRUE(form.pressMnemonic('G'));
    EXPECT_EQ(form.focused(), form.find("Second"));
    EXPECT_TRUE(form.pressMnemonic('G'));
    EXPECT_EQ(form.focused(), form.find("First"));
    EXPECT_TRUE(form.pressMnemonic('G'));
    EXPECT_EQ(form.focused(), form.find("Second"));
    EXPECT_EQ(form.clicked.size(), 1u);

    // A label's letter gives the focus to what it names; a disabled owner has no letter.
    EXPECT_TRUE(form.pressMnemonic('P'));
    EXPECT_EQ(form.focused(), form.find("Path"));
    form.find("First")->setEnabled(false);
    EXPECT_TRUE(form.pressMnemonic('G'));
    EXPECT_EQ(form.clicked, (std::vector<std::string>{"Once", "Second"})) << "the one usable owner is pressed";
    EXPECT_FALSE(form.pressMnemonic('X'));
}

TEST(Focus, AFocusedControlThatIsDisabledHandsTheFocusToTheNextStop) {
    sorvex::test::HeadlessPlatform platform;
    ui::Application forms(platform);
    KeysForm form(forms);
    form.show();
    form.find("Once")->setFocus();
    form.find("Once")->setEnabled(false);
    EXPECT_EQ(form.focused(), form.find("Second"));
    form.find("Second")->setVisible(false);
    EXPECT_EQ(form.focused(), form.find("First"));
    form.find("Path")->focusEnter(ui::Input::Keyboard);
    EXPECT_EQ(form.focused(), form.find("Path"));
    form.find("Path")->focusLeave();
    EXPECT_EQ(form.focused(), nullptr);
}

}  // namespace

namespace {

TEST(Contrast, RunsFromOneForTheSameColourToTwentyOneForBlackOnWhite) {
    EXPECT_DOUBLE_EQ(ui::ContrastRatio(ui::kBlack, ui::kWhite), 21.0);
    EXPECT_DOUBLE_EQ(ui::ContrastRatio(ui::kWhite, ui::kBlack), 21.0);
    EXPECT_DOUBLE_EQ(ui::ContrastRatio(0x123456, 0x123456), 1.0);
    // White text on the welcome card's pale blue cannot be read; black text on it can.
    EXPECT_LT(ui::ContrastRatio(ui::kWhite, 16311514), 1.5);
    EXPECT_GT(ui::ContrastRatio(ui::kBlack, 16311514), ui::kReadableContrast);
    // The mid grey #767676 is the lightest grey that still reads on white.
    EXPECT_NEAR(ui::ContrastRatio(0x767676, ui::kWhite), 4.54, 0.01);
}

}  // namespace

namespace {

TEST(ListViewRows, AreReadAsTheirFirstCellWithTheOthersUnderTheirCaptions) {
    sorvex::test::HeadlessPlatform platform;
    ui::Application forms(platform);
    constexpr ui::LayoutRow layout[] = {{Kind::ListView, "Files", "", {0, 0, 100, 100}, "", 0}};
    ui::Form form(forms, "Rows", {100, 100}, layout);
    auto& files = form.control<ui::ListView>("Files");
    files.setColumns({{"文件", 100, false, true}, {"大小", 50, true}, {"类别", 50, false}});
    files.setRows({{{"C:\\a\\b.dat"}, {"2 KB", 2048}, {"聊天记录", 0}}, {{"C:\\c.dat"}}});
    EXPECT_EQ(files.rowDescription(0), "大小: 2 KB，类别: 聊天记录");
    EXPECT_EQ(files.rowDescription(1), "");
    EXPECT_EQ(files.rowDescription(2), "");
    EXPECT_TRUE(files.columns()[0].path);
}

}  // namespace
