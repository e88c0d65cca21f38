// The checklist frame with a small product of its own: everything the three cleaners share.

#include "app/USelectTQForm.h"
#include "cleaners/ChecklistFrame.h"
#include "folder_tools/UShare.h"
#include "sorvex_settings.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace sorvex {
namespace {

constexpr ChecklistItem kItems[] = {
    {"一", true, "hint one"},
    {"二", false, "hint two"},
    {"三", true, "hint three"},
};

ChecklistProfile MakeProfile(bool countBarFirst, PreFlight order, MegabyteForm megabytes) {
    return {
        .titleSuffix = "——测试",
        .items = kItems,
        .recommendAtCreation = true,
        .warnOnSelectAll = true,
        .installation = {RegistryRoot::LocalMachine, "SOFTWARE\\Test", "Install"},
        .browsePrompt = "请选择",
        .validation = {"", "\\app.exe", "所选择的目录下必须有app.exe程序"},
        .preFlight = order,
        .countBarFirst = countBarFirst,
        .megabytes = megabytes,
        .pathLabel = "路径：",
        .pathHint = "提示\r\nC:\\",
        .checklistHeight = 100,
        .note = "",
        .noteBounds = {},
        .chart3Title = "MB",
    };
}

const ChecklistProfile kProfile = MakeProfile(true, PreFlight::ValidateThenConfirm, MegabyteForm::Hundredths);
const ChecklistProfile kAllBarsLater = MakeProfile(false, PreFlight::ConfirmThenValidate, MegabyteForm::Whole);

// Item i empties the folder "cat<i>" of the installation, reading its tick when it gets there.
class TestFrame : public TChecklistFrame {
public:
    TestFrame(Services& sys, const ChecklistProfile& profile = kProfile) : TChecklistFrame(sys, profile) { FormCreate(); }
    std::string Folder;
    bool failSweep = false;

protected:
    std::string& InstallFolder() override { return Folder; }
    void Sweep(const std::string& folder) override {
        if (failSweep) throw std::runtime_error("sweep failed");
        for (int i = 0; i < CheckListBox1.count(); ++i)
            if (CheckListBox1.checked(i)) ClearFolder(sys_, AddPathSlash(folder) + "cat" + std::to_string(i), false);
    }
};

// Records the window's state whenever a message box is shown.
class ProbeServices : public test::TestServices {
public:
    std::function<void()> onMessageBox;
    MessageAnswer messageBox(const ui::Form& owner, std::string_view text, std::string_view caption,
                             MessageButtons buttons) override {
        if (onMessageBox) onMessageBox();
        return TestServices::messageBox(owner, text, caption, buttons);
    }
};

class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        AppTitle = "Sorvex  Ver.2.0.0.221";
        sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Test", "Install", "C:\\Product");
        sys.makeFile("C:\\Product\\app.exe", "exe");
        for (int i = 0; i < 3; ++i) {
            const std::string cat = "C:\\Product\\cat" + std::to_string(i);
            sys.makeFile(cat + "\\a.dat", std::string(1024 * (i + 1), 'x'));
            sys.makeFile(cat + "\\sub\\b.dat", std::string(2048, 'y'));
        }
    }
    void TearDown() override { ui::HeadlessHooks() = {}; }

    ProbeServices sys;
};

TEST(MegabyteText, RoundsToHundredthsWithHalvesTowardZero) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {128, "0.12"}, {384, "0.37"}, {1500, "1.46"}, {1536, "1.5"}, {2048, "2"},
        {-1500, "-1.46"}, {-128, "-0.12"}, {0, "0"}, {1, "0"}, {11, "0.01"}, {10240000, "10000"},
    };
    for (const auto& [kb, text] : cases) EXPECT_EQ(MegabyteText(kb, MegabyteForm::Hundredths, "."), text) << kb;
    EXPECT_EQ(MegabyteText(1500, MegabyteForm::Hundredths, ","), "1,46");
}

TEST(MegabyteText, WholeTruncatesTowardZero) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {1023, "0"}, {1024, "1"}, {1500, "1"}, {2047, "1"}, {-1500, "-1"}, {-1536, "-1"},
    };
    for (const auto& [kb, text] : cases) EXPECT_EQ(MegabyteText(kb, MegabyteForm::Whole, "."), text) << kb;
}

TEST(ResultText, HasThreeLinesWithTheNumbersBetweenTheirTexts) {
    EXPECT_EQ(ResultText(-3, 1500, "1.46"),
              "一共删除了 -3 个文件。\r\n一共释放了 1500KB 大小的空间、\r\n合计释放了 1.46MB 大小的空间。");
}

TEST(AccountFolders, AcceptsFiveToTenDigitFoldersOnly) {
    test::TestServices sys;
    for (const char* name : {"1234", "12345", "1234567890", "12345678901", "12a45", " 12345"})
        sys.makeFolder(std::string("C:\\QQ\\") + name);
    sys.makeFile("C:\\QQ\\123456");
    auto found = AccountFolders(sys, "C:\\QQ\\");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"C:\\QQ\\ 12345\\", "C:\\QQ\\1234567890\\", "C:\\QQ\\12345\\"}));
    EXPECT_TRUE(AccountFolders(sys, "C:\\Missing\\").empty());
}

TEST_F(FrameTest, CreationSetsTitlePathAndRecommendedTicks) {
    TestFrame w(sys);
    EXPECT_EQ(w.caption(), "Sorvex  Ver.2.0.0.221——测试");
    EXPECT_TRUE(w.appWindow());
    EXPECT_EQ(w.Edit1.caption(), "C:\\Product");
    EXPECT_EQ(w.Label3.caption(), "单击要清理的项目，这里会出现一些提示。");
    EXPECT_EQ(w.Edit1.hint(), "提示\r\nC:\\");
    EXPECT_TRUE(w.CheckListBox1.checked(0));
    EXPECT_FALSE(w.CheckListBox1.checked(1));
    EXPECT_TRUE(w.CheckListBox1.checked(2));
    EXPECT_FALSE(w.Panel1.visible());
    EXPECT_EQ(w.CheckListBox1.bounds().height, 100);
    EXPECT_EQ(w.find("Label6"), nullptr);
}

TEST_F(FrameTest, TheLayoutTabsInItsOrder) {
    TestFrame w(sys);
    const std::vector<ui::Control*> window = {&w.GroupBox1, &w.GroupBox2, &w.GroupBox3, &w.Panel1,
                                              &w.PageControl1, &w.Button3, &w.Button1, &w.Button2};
    EXPECT_EQ(w.tabOrder(w), window);
    const std::vector<ui::Control*> pathBox = {&w.Edit1, &w.Button4, &w.BitBtn1, &w.Button5};
    EXPECT_EQ(w.tabOrder(w.GroupBox2), pathBox);
}

TEST_F(FrameTest, SelectAllWarnsFirstAndRecommendedUndoesIt) {
    TestFrame w(sys);
    w.show();
    bool allTickedAtWarning = true;
    sys.onMessageBox = [&] { allTickedAtWarning = w.CheckListBox1.checked(1); };
    w.Button1.click();
    ASSERT_EQ(sys.messages().size(), 1u);
    EXPECT_EQ(sys.messages()[0].caption, "提示");
    EXPECT_EQ(sys.messages()[0].text,
              "建议使用“推荐”设置，如果要清理推荐设置以外的项\r\n目的，那么请务必了解清理掉这些项目后可能会导致的后果。");
    EXPECT_FALSE(allTickedAtWarning);
    EXPECT_TRUE(w.CheckListBox1.checked(1));
    w.Button3.click();
    EXPECT_FALSE(w.CheckListBox1.checked(1));
    w.Button2.click();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(w.CheckListBox1.checked(i));
}

TEST_F(FrameTest, TheDescriptionBoxSwapsInAfterHalfASecondAndOutAtOnce) {
    TestFrame w(sys);
    w.show();
    const auto pathBoxShown = [&] { return w.GroupBox2.visible(); };
    w.CheckListBox1.mouseEnter();
    w.advanceTime(300);
    w.CheckListBox1.mouseLeave();  // cancels the pending swap
    w.CheckListBox1.mouseEnter();
    w.advanceTime(300);
    EXPECT_TRUE(pathBoxShown());
    w.CheckListBox1.mouseEnter();  // entering again does not restart the countdown
    w.advanceTime(199);
    EXPECT_TRUE(pathBoxShown());
    w.advanceTime(1);
    EXPECT_FALSE(pathBoxShown());
    EXPECT_TRUE(w.GroupBox3.visible());
    w.CheckListBox1.mouseLeave();
    EXPECT_TRUE(pathBoxShown());
    EXPECT_FALSE(w.GroupBox3.visible());
}

TEST_F(FrameTest, SelectingAnItemShowsItsHintEvenBehindThePathBox) {
    TestFrame w(sys);
    w.show();
    w.CheckListBox1.userSelect(1);
    EXPECT_EQ(w.Label3.caption(), "hint two");
    EXPECT_TRUE(w.GroupBox2.visible());
}

TEST_F(FrameTest, BrowseAndHelp) {
    TestFrame w(sys);
    w.show();
    sys.makeFolder("C:\\Other");
    sys.answerFolderBrowse("C:\\Other");
    w.Button4.click();
    EXPECT_EQ(w.Edit1.caption(), "C:\\Other");
    ASSERT_EQ(sys.folderBrowses().size(), 1u);
    EXPECT_EQ(sys.folderBrowses()[0].prompt, "请选择");
    EXPECT_EQ(sys.folderBrowses()[0].preselect, "C:\\Product");

    w.Folder = "C:\\Gone";
    w.Button4.click();  // cancelled, and the old text named no folder
    EXPECT_EQ(w.Edit1.caption(), "");
    EXPECT_EQ(sys.folderBrowses()[1].preselect, "");

    w.BitBtn1.click();
    ASSERT_EQ(sys.shellOpens().size(), 1u);
    EXPECT_EQ(sys.shellOpens()[0].address, settings::HelpAddress);
}

TEST_F(FrameTest, AFailedValidationShowsItsMessageAndChangesNothing) {
    TestFrame w(sys);
    w.show();
    w.Folder = "C:\\Nowhere";
    w.Button5.click();
    ASSERT_EQ(sys.messages().size(), 1u);  // no confirmation either
    EXPECT_EQ(sys.messages()[0].text, "所选择的目录下必须有app.exe程序");
    EXPECT_TRUE(w.Chart1.bars().empty());
    EXPECT_TRUE(sys.removed().empty());
}

TEST_F(FrameTest, ARelativeFolderFailsValidationWithoutBeingLookedUp) {
    TestFrame w(sys);
    w.show();
    w.Folder = "Product";  // would name a folder below wherever the program was started
    w.Button5.click();
    ASSERT_EQ(sys.messages().size(), 1u);
    EXPECT_EQ(sys.messages()[0].text, "所选择的目录下必须有app.exe程序");
    EXPECT_EQ(sys.relativePathsSeen(), 0);
}

TEST_F(FrameTest, ConfirmFirstProductsAskBeforeValidating) {
    TestFrame w(sys, kAllBarsLater);
    w.show();
    w.Folder = "C:\\Nowhere";
    sys.answerYesNo(MessageAnswer::No);
    w.Button5.click();
    ASSERT_EQ(sys.messages().size(), 1u);
    EXPECT_EQ(sys.messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(sys.messages()[0].text,
              "根据垃圾文件数量的不同以及计算机性能差异，清理时间可能需要1-20秒不等，\r\n"
              "清理期间没有任何提示，请耐心等待程序提示清理结果，您是否继续进行清理？");
}

TEST_F(FrameTest, AnsweringNoRunsNothing) {
    TestFrame w(sys);
    w.show();
    sys.answerYesNo(MessageAnswer::No);
    w.Button5.click();
    EXPECT_EQ(sys.messages().size(), 1u);
    EXPECT_TRUE(sys.removed().empty());
    EXPECT_TRUE(w.Chart1.bars().empty());
}

TEST_F(FrameTest, ARunDrawsBothPairsOfBarsAndReportsTheDifference) {
    TestFrame w(sys);
    w.show();
    w.PageControl1.userSelectPage(2);
    w.Button5.click();  // items 0 and 2: 1 KB + 2 KB, 3 KB + 2 KB, and two files each
    EXPECT_EQ(w.PageControl1.activePage(), &w.TabSheet1);
    EXPECT_EQ(FilesBefore, 7);  // six files and app.exe
    EXPECT_EQ(FilesAfter, 3);
    EXPECT_EQ(w.Chart1.bars(), (std::vector<ui::ChartBar>{{7, "清理前", 255}, {3, "清理后", 65280}}));
    EXPECT_EQ(KBBefore, 12);  // 12291 bytes
    EXPECT_EQ(KBAfter, 4);    // 4099 bytes
    EXPECT_EQ(w.Chart2.bars(), (std::vector<ui::ChartBar>{{12, "清理前", 255}, {4, "清理后", 65280}}));
    EXPECT_EQ(w.Chart3.bars(), (std::vector<ui::ChartBar>{{0, "清理前", 255}, {0, "清理后", 65280}}));
    ASSERT_EQ(sys.messages().size(), 2u);
    EXPECT_EQ(sys.messages()[1].caption, "清理完毕！");
    EXPECT_EQ(sys.messages()[1].text, ResultText(4, 8, "0.01"));
    EXPECT_TRUE(sys.exists("C:\\Product\\cat0"));
    EXPECT_FALSE(sys.exists("C:\\Product\\cat0\\sub"));
    EXPECT_TRUE(sys.exists("C:\\Product\\cat1\\a.dat"));
}

TEST_F(FrameTest, GoWithNothingTickedStillMeasuresAndReportsZero) {
    TestFrame w(sys);
    w.show();
    w.Button2.click();
    w.Button5.click();
    EXPECT_EQ(w.Chart1.bars().size(), 2u);
    EXPECT_EQ(w.Chart3.bars().size(), 2u);
    EXPECT_EQ(sys.messages().back().text, ResultText(0, 0, "0"));
}

TEST_F(FrameTest, GoAndTheChecklistStayDisabledUntilTheResultBoxCloses) {
    TestFrame w(sys);
    w.show();
    bool disabledDuringRun = false;
    sys.onPump = [&] { disabledDuringRun = !w.Button5.enabled() && !w.GroupBox1.enabled() && !w.CheckListBox1.usable(); };
    std::vector<bool> enabledAtBox;
    sys.onMessageBox = [&] { enabledAtBox.push_back(w.Button5.enabled() || w.GroupBox1.enabled()); };
    sys.answerYesNo(MessageAnswer::Yes);
    w.Button5.click();
    EXPECT_TRUE(disabledDuringRun);
    EXPECT_EQ(enabledAtBox, (std::vector<bool>{true, false}));  // the confirmation, then the result
    EXPECT_TRUE(w.Button5.enabled());
    EXPECT_TRUE(w.GroupBox1.enabled());
    EXPECT_FALSE(w.Panel1.visible());
    EXPECT_FALSE(w.Timer2.enabled());
}

TEST_F(FrameTest, AnErrorInsideTheRunStillLeavesTheWindowIdle) {
    TestFrame w(sys);
    w.show();
    w.failSweep = true;
    w.Button5.click();
    EXPECT_EQ(ui::HeadlessHooks().errors, (std::vector<std::string>{"sweep failed"}));
    EXPECT_TRUE(w.Button5.enabled());
    EXPECT_TRUE(w.GroupBox1.enabled());
    EXPECT_FALSE(w.Panel1.visible());
    EXPECT_FALSE(w.Timer2.enabled());
    EXPECT_EQ(sys.messages().size(), 1u);  // the confirmation only: no result box
}

TEST_F(FrameTest, TicksChangedDuringARunApplyToCategoriesNotYetReached) {
    TestFrame w(sys);
    w.show();
    sys.onPump = [&] {
        if (!sys.exists("C:\\Product\\cat0\\a.dat")) w.Button2.click();  // select none, still usable
    };
    w.Button5.click();
    EXPECT_FALSE(sys.exists("C:\\Product\\cat0\\a.dat"));
    EXPECT_TRUE(sys.exists("C:\\Product\\cat2\\a.dat"));
}

TEST_F(FrameTest, TheBusyPanelIsCentredOnTheOuterSize) {
    TestFrame w(sys);
    w.show();
    ui::Rect during;
    bool visible = false;
    sys.onPump = [&] {
        during = w.Panel1.bounds();
        visible = w.Panel1.visible();
    };
    w.Button5.click();
    const ui::Size outer = w.outerSize();
    ASSERT_NE(outer, w.clientSize());
    EXPECT_TRUE(visible);
    EXPECT_EQ(during, (ui::Rect{(outer.width - 350) / 2, (outer.height - 129) / 2, 350, 129}));
}

TEST_F(FrameTest, TheBarBouncesAndEveryRunStartsUpward) {
    TestFrame w(sys);
    w.show();
    for (int i = 0; i < 100; ++i) w.Timer2Timer();
    EXPECT_EQ(w.pb.position(), 100);
    for (int i = 0; i < 100; ++i) w.Timer2Timer();
    EXPECT_EQ(w.pb.position(), 0);
    for (int i = 0; i < 130; ++i) w.Timer2Timer();
    EXPECT_EQ(w.pb.position(), 70);  // on its way down again
    EXPECT_TRUE(w.Descending);

    std::vector<int> positions;
    bool ticking = false;  // the tick pumps too
    sys.onPump = [&] {
        if (w.Timer2.enabled() && positions.size() < 3 && !ticking) {
            ticking = true;
            w.Timer2.tick();
            ticking = false;
            positions.push_back(w.pb.position());
        }
    };
    w.Button5.click();
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3}));
}

TEST_F(FrameTest, TheCountBarComesBeforeTheSizePassOnlyWhenTheProductSaysSo) {
    const auto countBarSeenAlone = [&](const ChecklistProfile& profile) {
        TestFrame w(sys, profile);
        w.show();
        bool alone = false;
        sys.onPump = [&] { alone = alone || (w.Chart1.bars().size() == 1 && w.Chart2.bars().empty()); };
        sys.answerYesNo(MessageAnswer::Yes);
        w.Button5.click();
        sys.onPump = nullptr;
        EXPECT_EQ(w.Chart2.bars().size(), 2u);
        return alone;
    };
    EXPECT_TRUE(countBarSeenAlone(kProfile));
    EXPECT_FALSE(countBarSeenAlone(kAllBarsLater));
}

}  // namespace
}  // namespace sorvex
