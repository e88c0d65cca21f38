// The checklist frame with a small product of its own: everything the three cleaners share.

#include "app/ChooserWindow.h"
#include "cleaners/ChecklistWindow.h"
#include "cleaners/FolderPicker.h"
#include "cleaners/PreviewWindow.h"
#include "cleanup/Sweep.h"
#include "sorvex_settings.h"
#include "fakes/TestServices.h"
#include "window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace sorvex {
namespace {

// Most tests here drive a checklist window built on this product against fake services: they click
// or tick, look at the window from hooks while it works, then compare controls, message boxes and
// the fake disk. The registry location matches the value that ChecklistWindowTest sets, so the
// window resolves to C:\Product, and the validation needs app.exe below that folder. The flags
// recommend the first and third categories but not the second, so a run on the recommended ticks
// clears cat0 and cat2 and leaves cat1 as the untouched control.
const InstalledProduct kSmallProduct{
    .name = "测试",
    .categories = {{"一", true, "hint one"}, {"二", false, "hint two"}, {"三", true, "hint three"}},
    .installation = {RegistryRoot::LocalMachine, "SOFTWARE\\Test", "Install"},
    .validation = {"", "\\app.exe", "所选择的目录下必须有app.exe程序"},
    .program = {"测试", "app.exe"},
};

// The two parameters are all that differs between the profiles, so a test that passes with one and
// fails with the other points at the check order or the megabyte form. The empty note matters as
// well: the creation test expects that no noteLabel control exists for it.
ChecklistProfile MakeProfile(PreFlight order, MegabyteForm megabytes) {
    return {
        .titleSuffix = "——测试",
        .recommendAtCreation = true,
        .warnOnSelectAll = true,
        .browsePrompt = "请选择",
        .preFlight = order,
        .megabytes = megabytes,
        .pathLabel = "路径：",
        .pathHint = "提示\r\nC:\\",
        .checklistHeight = 100,
        .note = "",
        .noteBounds = {},
        .megabyteChartTitle = "MB",
    };
}

// Default profile of SmallProductWindow. A bad folder is reported before the user is asked
// anything, and a saving of 8 KB reads "0.01" in the result box, where the whole form would give
// "0".
const ChecklistProfile kProfile = MakeProfile(PreFlight::ValidateThenConfirm, MegabyteForm::Hundredths);
const ChecklistProfile kConfirmFirst = MakeProfile(PreFlight::ConfirmThenValidate, MegabyteForm::Whole);

// Item i empties the folder "cat<i>" of the installation, reading its tick when it gets there.
class SmallProductWindow : public ChecklistWindow {
public:
    SmallProductWindow(Services& sys, AppContext& app, const ChecklistProfile& profile = kProfile) : ChecklistWindow(sys, app, kSmallProduct, profile) {}
    // The folder the user could have picked with Browse.
    void setInstallFolder(std::string folder) { installFolder_ = std::move(folder); }
    // Set after the window is built and read when the sweep begins, so the exception is thrown
    // inside a run that the user has already confirmed.
    bool failSweep = false;

protected:
    // Calls ticked(i) inside the loop and not up front, so a tick changed while an earlier
    // category is being cleared still counts for the later ones. The index goes along with each
    // clearing call, and the preview tests expect every file to be listed under the category that
    // would delete it.
    void sweep(SweepRun& run, const std::string& folder, const IsTicked& ticked) override {
        if (failSweep) throw std::runtime_error("sweep failed");
        for (int i = 0; i < categoryList.count(); ++i)
            if (ticked(i)) run.clearFolderBelow(folder, "cat" + std::to_string(i), false, {}, i);
    }
};

// Records the window's state whenever a message box is shown.
class ProbeServices : public test::TestServices {
public:
    std::function<void()> onMessageBox;
    // The hook runs before the base class takes the call, so it sees the window exactly as it is
    // when the box opens. With no hook set, the call behaves as in TestServices.
    MessageAnswer messageBox(WindowOwner owner, std::string_view text, std::string_view caption,
                             MessageButtons buttons) override {
        if (onMessageBox) onMessageBox();
        return TestServices::messageBox(owner, text, caption, buttons);
    }
};

// gtest builds a new fixture for every test, so registry values, files, queued answers and hooks
// set on sys in one test never reach the next.
class ChecklistWindowTest : public test::WindowTest {
protected:
    // Lays out the disk that the expected figures rest on. Folder cat<i> holds a.dat with i+1 KB
    // and sub\b.dat with 2 KB; together with the 3 bytes of app.exe that makes 7 files and 12288 +
    // 3 = 12291 bytes. Changing a size or adding a file here shifts the counts, kilobytes and
    // chart names expected in many tests below.
    ChecklistWindowTest() {
        sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Test", "Install", "C:\\Product");
        sys.makeFile("C:\\Product\\app.exe", "exe");
        for (int i = 0; i < 3; ++i) {
            const std::string cat = "C:\\Product\\cat" + std::to_string(i);
            sys.makeFile(cat + "\\a.dat", std::string(1024 * (i + 1), 'x'));
            sys.makeFile(cat + "\\sub\\b.dat", std::string(2048, 'y'));
        }
    }
    ProbeServices sys;
};

TEST(MegabyteText, RoundsToHundredthsWithHalvesTowardZero) {
    // 128 KB is exactly 0.125 MB and 384 KB exactly 0.375 MB; both halves drop to 0.12 and 0.37,
    // where ordinary rounding would give 0.13 and 0.38. Negative values mirror the positive ones,
    // trailing zeros are cut (1536 gives "1.5", 2048 gives "2"), and 10240000 shows that no
    // thousands separator appears.
    const std::pair<std::int64_t, std::string> cases[] = {
        {128, "0.12"}, {384, "0.37"}, {1500, "1.46"}, {1536, "1.5"}, {2048, "2"},
        {-1500, "-1.46"}, {-128, "-0.12"}, {0, "0"}, {1, "0"}, {11, "0.01"}, {10240000, "10000"},
    };
    for (const auto& [kb, text] : cases) EXPECT_EQ(MegabyteText(kb, MegabyteForm::Hundredths, "."), text) << kb;
    // The decimal separator is handed in by the caller, so the result does not hang on the locale
    // of the machine running the test.
    EXPECT_EQ(MegabyteText(1500, MegabyteForm::Hundredths, ","), "1,46");
}

TEST(MegabyteText, WholeTruncatesTowardZero) {
    // The negative cases tell truncation from rounding down: -1536 KB is -1.5 MB and must give
    // "-1", where a floor would give "-2". 2047 KB, just short of 2 MB, still gives "1".
    const std::pair<std::int64_t, std::string> cases[] = {
        {1023, "0"}, {1024, "1"}, {1500, "1"}, {2047, "1"}, {-1500, "-1"}, {-1536, "-1"},
    };
    for (const auto& [kb, text] : cases) EXPECT_EQ(MegabyteText(kb, MegabyteForm::Whole, "."), text) << kb;
}

TEST(ResultText, HasThreeLinesWithTheNumbersBetweenTheirTexts) {
    // Negative counts are printed as they are, which matters when a folder grew between the two
    // measurements. The megabyte text arrives already formatted, so its rounding is settled before
    // this call.
    EXPECT_EQ(ResultText(-3, 1500, "1.46"),
              "一共删除了 -3 个文件。\r\n一共释放了 1500KB 大小的空间、\r\n合计释放了 1.46MB 大小的空间。");
}

TEST(AccountFolders, AcceptsFiveToTenDigitFoldersOnly) {
    test::TestServices sys;
    // Covers both sides of each length limit, with 4 and 11 digits refused and 5 and 10 accepted,
    // plus a letter among the digits. The name with a leading space is accepted too, and the space
    // survives in the returned path.
    for (const char* name : {"1234", "12345", "1234567890", "12345678901", "12a45", " 12345"})
        sys.makeFolder(std::string("C:\\QQ\\") + name);
    // Six digits would pass as a name, so being a file and not a folder is what keeps this entry
    // out.
    sys.makeFile("C:\\QQ\\123456");
    auto found = AccountFolders(sys, "C:\\QQ\\");
    // Sorting frees the test from the order of the listing. In the sorted result "1234567890\"
    // comes before "12345\", because the digit 6 has a lower character code than the backslash.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"C:\\QQ\\ 12345\\", "C:\\QQ\\1234567890\\", "C:\\QQ\\12345\\"}));
    EXPECT_TRUE(AccountFolders(sys, "C:\\Missing\\").empty());
}

// A link is no account, and an account is named as listed: "12345 " is not its neighbour "12345".
TEST(AccountFolders, AreNamedAsListedAndNeverLinks) {
    test::TestServices sys;
    sys.makeFile("C:\\QQ\\12345\\a.dat");
    sys.makeFile("\\\\?\\C:\\QQ\\12345 \\b.dat");
    // The link's name has five digits and would qualify as an account, so its absence from the
    // result comes from its being a link.
    sys.makeFolderLink("C:\\QQ\\67890", "C:\\Elsewhere");
    auto found = AccountFolders(sys, "C:\\QQ\\");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"C:\\QQ\\12345 \\", "C:\\QQ\\12345\\"}));
}

TEST_F(ChecklistWindowTest, CreationSetsTitlePathAndRecommendedTicks) {
    SmallProductWindow w(sys, app);
    // Built, the window has read nothing yet; it finds its folder and ticks once it is shown.
    EXPECT_EQ(w.pathEdit.caption(), "");
    EXPECT_EQ(w.installFolder(), "");
    EXPECT_FALSE(w.categoryList.checked(0));
    w.show();
    EXPECT_EQ(w.caption(), "Sorvex  Ver.2.0.0.221——测试");
    EXPECT_TRUE(w.appWindow());
    EXPECT_EQ(w.pathEdit.caption(), "C:\\Product");
    EXPECT_EQ(w.descriptionLabel.caption(), "单击要清理的项目，这里会出现一些提示。");
    EXPECT_EQ(w.pathEdit.hint(), "提示\r\nC:\\");
    EXPECT_TRUE(w.categoryList.checked(0));
    EXPECT_FALSE(w.categoryList.checked(1));
    EXPECT_TRUE(w.categoryList.checked(2));
    EXPECT_FALSE(w.busyPanel.visible());
    EXPECT_EQ(w.categoryList.bounds().height, 100);
    EXPECT_EQ(w.find("noteLabel"), nullptr);
}

TEST_F(ChecklistWindowTest, SelectAllWarnsFirstAndRecommendedUndoesIt) {
    SmallProductWindow w(sys, app);
    w.show();
    // Starts as true so that the later check fails if the hook never runs. Item 1 is the one to
    // watch, since it is the category that the recommended ticks leave out: finding it unticked
    // proves that the warning comes before any change.
    bool allTickedAtWarning = true;
    sys.onMessageBox = [&] { allTickedAtWarning = w.categoryList.checked(1); };
    w.selectAllButton.click();
    ASSERT_EQ(sys.messages().size(), 1u);
    EXPECT_EQ(sys.messages()[0].caption, "提示");
    EXPECT_EQ(sys.messages()[0].text,
              "建议使用“推荐”设置，如果要清理推荐设置以外的项\r\n目的，那么请务必了解清理掉这些项目后可能会导致的后果。");
    EXPECT_FALSE(allTickedAtWarning);
    EXPECT_TRUE(w.categoryList.checked(1));
    w.recommendedButton.click();
    EXPECT_FALSE(w.categoryList.checked(1));
    w.selectNoneButton.click();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(w.categoryList.checked(i));
}

TEST_F(ChecklistWindowTest, TheDescriptionBoxSwapsInAfterHalfASecondAndOutAtOnce) {
    SmallProductWindow w(sys, app);
    w.show();
    const auto pathBoxShown = [&] { return w.pathBox.visible(); };
    w.categoryList.mouseEnter();
    // The swap needs 500 ms of unbroken hovering. Two stays of 300 ms add up to 600, but the leave
    // between them throws the first away, so the path box is still there. From the second entry
    // 300 + 199 = 499 ms is still too early, and one more millisecond swaps the boxes.
    w.advanceTime(300);
    w.categoryList.mouseLeave();  // cancels the pending swap
    w.categoryList.mouseEnter();
    w.advanceTime(300);
    EXPECT_TRUE(pathBoxShown());
    w.categoryList.mouseEnter();  // entering again does not restart the countdown
    w.advanceTime(199);
    EXPECT_TRUE(pathBoxShown());
    w.advanceTime(1);
    EXPECT_FALSE(pathBoxShown());
    EXPECT_TRUE(w.descriptionBox.visible());
    w.categoryList.mouseLeave();
    EXPECT_TRUE(pathBoxShown());
    EXPECT_FALSE(w.descriptionBox.visible());
}

TEST_F(ChecklistWindowTest, SelectingAnItemShowsItsHintEvenBehindThePathBox) {
    SmallProductWindow w(sys, app);
    w.show();
    // The label is updated at the moment of selection, whichever box is in front, so the right
    // hint is already in place when the description box swaps in.
    w.categoryList.userSelect(1);
    EXPECT_EQ(w.descriptionLabel.caption(), "hint two");
    EXPECT_TRUE(w.pathBox.visible());
}

// A keyboard user moving through the list sees the hints the pointer shows; the pointer's own rule
// is untouched (the test above), and a list left by the keys gives the path box back.
TEST_F(ChecklistWindowTest, MovingThroughTheListByKeysShowsTheHintsAsRestingThePointerDoes) {
    SmallProductWindow w(sys, app);
    w.show();
    w.categoryList.focusEnter(ui::Input::Keyboard);
    w.advanceTime(499);
    EXPECT_TRUE(w.pathBox.visible());
    w.advanceTime(1);
    EXPECT_TRUE(w.descriptionBox.visible());
    EXPECT_FALSE(w.pathBox.visible());
    w.categoryList.userSelect(2, ui::Input::Keyboard);
    EXPECT_EQ(w.descriptionLabel.caption(), "hint three");
    // Losing the keyboard focus swaps back at once, just as the pointer leaving does; only the way
    // in has a delay.
    w.categoryList.focusLeave();
    EXPECT_TRUE(w.pathBox.visible());
    EXPECT_FALSE(w.descriptionBox.visible());

    // A click gives the list the focus by the pointer: only the hover swaps the boxes then.
    w.categoryList.focusEnter(ui::Input::Pointer);
    w.categoryList.userSelect(0);
    // Waits longer than the 500 ms delay, so the path box still being visible shows that no
    // countdown was started, and not merely that one is pending.
    w.advanceTime(600);
    EXPECT_TRUE(w.pathBox.visible());
    // The focus leaving while the pointer rests on the list leaves the boxes to the pointer.
    w.categoryList.userSelect(1, ui::Input::Keyboard);
    w.categoryList.mouseEnter();
    w.advanceTime(500);
    // The keyboard focus and the pointer can each hold the description box open. Here the focus
    // goes while the pointer stays, so the box must remain until mouseLeave; swapping back on
    // focusLeave alone would hide the hint under a resting pointer.
    w.categoryList.focusLeave();
    EXPECT_TRUE(w.descriptionBox.visible());
    w.categoryList.mouseLeave();
    EXPECT_TRUE(w.pathBox.visible());
}

// 推荐(&G) and 开始清理(&Go) share their letter: Alt+G moves between them and presses neither, so
// it never asks to delete. Alt+P, the preview's own letter, opens the preview.
TEST_F(ChecklistWindowTest, AltGMovesBetweenRecommendedAndGoAndPressesNeither) {
    SmallProductWindow w(sys, app);
    w.show();
    // Clears the ticks first, so that an accidental press of the recommended button would show up
    // as a tick on item 0 in the check below.
    w.selectNoneButton.click();
    w.categoryList.setFocus();
    ASSERT_TRUE(w.pressMnemonic('g'));
    EXPECT_EQ(w.focused(), &w.goButton) << "Go comes first in the tab order";
    ASSERT_TRUE(w.pressMnemonic('G'));
    EXPECT_EQ(w.focused(), &w.recommendedButton);
    ASSERT_TRUE(w.pressMnemonic('G'));
    EXPECT_EQ(w.focused(), &w.goButton);
    EXPECT_TRUE(sys.messages().empty()) << "nothing was asked";
    EXPECT_FALSE(w.categoryList.checked(0)) << "推荐 was not pressed";
    // A letter that no control claims returns false, so the caller can tell that the key was not
    // used.
    EXPECT_FALSE(w.pressMnemonic('Z'));

    ASSERT_TRUE(w.pressMnemonic('n'));
    EXPECT_EQ(w.focused(), &w.selectNoneButton);
    bool previewed = false;
    // The hook takes the place of the user while a modal form is open. It has to close the form so
    // that the call that opened it can return.
    platform.onModal = [&](ui::Form& form) {
        previewed = dynamic_cast<PreviewWindow*>(&form) != nullptr;
        form.close();
    };
    ASSERT_TRUE(w.pressMnemonic('p'));
    EXPECT_TRUE(previewed);
}

TEST_F(ChecklistWindowTest, AfterARunTheFocusIsBackWhereItWasBeforeGo) {
    SmallProductWindow w(sys, app);
    w.show();
    w.goButton.setFocus();
    ui::Control* focusDuringRun = nullptr;
    // Reads the focus at each pump of the run and keeps the last value. Because the variable
    // starts as null, the non-null check also proves that a pump took place while the run was
    // under way.
    sys.onPump = [&] { focusDuringRun = w.focused(); };
    sys.answerYesNo(MessageAnswer::Yes);
    w.goButton.click();
    EXPECT_NE(focusDuringRun, &w.goButton) << "a disabled Go hands the focus on";
    EXPECT_NE(focusDuringRun, nullptr);
    EXPECT_EQ(w.focused(), &w.goButton);
}

TEST_F(ChecklistWindowTest, EveryControlAScreenReaderReachesHasANameAndEveryCategoryItsHint) {
    SmallProductWindow w(sys, app);
    EXPECT_EQ(w.categoryList.accessibleName(), "请选择要删除的文件类型");
    EXPECT_EQ(w.pathEdit.accessibleName(), "路径：");
    EXPECT_FALSE(w.chartPages.accessibleName().empty());
    for (int i = 0; i < w.categoryList.count(); ++i)
        EXPECT_EQ(w.categoryList.itemHint(i), kSmallProduct.categories[static_cast<std::size_t>(i)].hint) << i;
    // Walks the tab stops themselves, so a control added later without an accessible name or a
    // caption fails here, and the message gives its name.
    for (const ui::Control* stop : w.tabStops())
        EXPECT_FALSE(stop->accessibleName().empty() && stop->caption().empty()) << stop->name();
}

// The charts tell a screen reader what they measure and in what unit, and before a run that
// nothing is there yet.
TEST_F(ChecklistWindowTest, TheChartsNamesSayWhatIsMeasuredInWhichUnit) {
    SmallProductWindow w(sys, app);
    w.show();
    EXPECT_EQ(w.countChart.accessibleName(), "文件数量：尚无数据，清理后显示清理前后的对比。");
    sys.answerYesNo(MessageAnswer::Yes);
    w.goButton.click();
    EXPECT_EQ(w.countChart.accessibleName(), "文件数量：清理前 7 个，清理后 3 个");
    EXPECT_EQ(w.kilobyteChart.accessibleName(), "占用空间：清理前 12 KB，清理后 4 KB");
    // This chart shows whole megabytes, so 12 KB and 4 KB both truncate to 0, even though the
    // result box gives the same run as 0.01 MB. The two texts follow different rules and are not
    // expected to agree.
    EXPECT_EQ(w.megabyteChart.accessibleName(), "占用空间：清理前 0 MB，清理后 0 MB");
}

TEST_F(ChecklistWindowTest, BrowseAndHelp) {
    SmallProductWindow w(sys, app);
    w.show();
    sys.makeFolder("C:\\Other");
    sys.answerFolderBrowse("C:\\Other");
    w.browseButton.click();
    EXPECT_EQ(w.pathEdit.caption(), "C:\\Other");
    ASSERT_EQ(sys.folderBrowses().size(), 1u);
    EXPECT_EQ(sys.folderBrowses()[0].prompt, "请选择");
    // The dialog opens on the folder held before the choice, since that folder still exists.
    EXPECT_EQ(sys.folderBrowses()[0].preselect, "C:\\Product");

    // Puts a missing folder in place to reach the other branch of a cancel: an existing folder
    // would be kept, but one that is gone is cleared from the path box and not offered to the
    // dialog either.
    w.setInstallFolder("C:\\Gone");
    w.browseButton.click();  // cancelled, and the old text named no folder
    EXPECT_EQ(w.pathEdit.caption(), "");
    EXPECT_EQ(sys.folderBrowses()[1].preselect, "");

    w.helpButton.click();
    ASSERT_EQ(sys.shellOpens().size(), 1u);
    EXPECT_EQ(sys.shellOpens()[0].address, settings::HelpAddress);
}

TEST_F(ChecklistWindowTest, AFailedValidationShowsItsMessageAndChangesNothing) {
    SmallProductWindow w(sys, app);
    w.show();
    w.setInstallFolder("C:\\Nowhere");
    w.goButton.click();
    ASSERT_EQ(sys.messages().size(), 1u);  // no confirmation either
    EXPECT_EQ(sys.messages()[0].text, "所选择的目录下必须有app.exe程序");
    EXPECT_TRUE(w.countChart.bars().empty());
    EXPECT_TRUE(sys.removed().empty());
}

TEST_F(ChecklistWindowTest, ARelativeFolderFailsValidationWithoutBeingLookedUp) {
    SmallProductWindow w(sys, app);
    w.show();
    w.setInstallFolder("Product");  // would name a folder below wherever the program was started
    w.goButton.click();
    ASSERT_EQ(sys.messages().size(), 1u);
    EXPECT_EQ(sys.messages()[0].text, "所选择的目录下必须有app.exe程序");
    // The fake counts every relative path it is asked about. Zero shows that the folder was
    // refused on its form alone, before app.exe was looked for below it.
    EXPECT_EQ(sys.relativePathsSeen(), 0);
}

TEST_F(ChecklistWindowTest, ConfirmFirstProductsAskBeforeValidating) {
    SmallProductWindow w(sys, app, kConfirmFirst);
    w.show();
    w.setInstallFolder("C:\\Nowhere");
    // Answering No separates the two orders. The folder is invalid, so checking it first would
    // show the validation message; here the single box is the question, and No ends the run before
    // the folder is checked.
    sys.answerYesNo(MessageAnswer::No);
    w.goButton.click();
    ASSERT_EQ(sys.messages().size(), 1u);
    EXPECT_EQ(sys.messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(sys.messages()[0].text,
              "根据垃圾文件数量的不同以及计算机性能差异，清理时间可能需要1-20秒不等，\r\n"
              "清理期间没有任何提示，请耐心等待程序提示清理结果，您是否继续进行清理？");
}

TEST_F(ChecklistWindowTest, AnsweringNoRunsNothing) {
    SmallProductWindow w(sys, app);
    w.show();
    sys.answerYesNo(MessageAnswer::No);
    w.goButton.click();
    EXPECT_EQ(sys.messages().size(), 1u);
    EXPECT_TRUE(sys.removed().empty());
    // Empty charts show that measuring does not begin until the user has agreed.
    EXPECT_TRUE(w.countChart.bars().empty());
}

// Walked on the calling thread alone and on workers, the figures are the same.
class ChecklistWindowOnMeasuringThreads : public ChecklistWindowTest, public ::testing::WithParamInterface<unsigned> {};
INSTANTIATE_TEST_SUITE_P(NoneOneAndFour, ChecklistWindowOnMeasuringThreads, ::testing::Values(0u, 1u, 4u));

// Starting from 12291 bytes in 7 files, clearing cat0 and cat2 removes four files and leaves 4099
// bytes in app.exe and cat1. The same figures must come out for each worker count, so the
// measurement may not depend on the order in which threads finish.
TEST_P(ChecklistWindowOnMeasuringThreads, ARunDrawsBothPairsOfBarsAndReportsTheDifference) {
    sys.allowWorkerThreads(GetParam());
    SmallProductWindow w(sys, app);
    w.show();
    // Moves to another chart page first; otherwise the check that the run brings the count page to
    // the front would pass without the run doing anything.
    w.chartPages.userSelectPage(2);
    const std::optional<RunTotals> run = w.go();  // items 0 and 2: 1 KB + 2 KB, 3 KB + 2 KB, and two files each
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(w.chartPages.activePage(), &w.countPage);
    EXPECT_EQ(run->filesBefore, 7);  // six files and app.exe
    EXPECT_EQ(run->filesAfter, 3);
    EXPECT_EQ(w.countChart.bars(), (std::vector<ui::ChartBar>{{7, "清理前", 255}, {3, "清理后", 65280}}));
    EXPECT_EQ(run->kilobytesBefore, 12);  // 12291 bytes
    EXPECT_EQ(run->kilobytesAfter, 4);    // 4099 bytes
    EXPECT_EQ(w.kilobyteChart.bars(), (std::vector<ui::ChartBar>{{12, "清理前", 255}, {4, "清理后", 65280}}));
    EXPECT_EQ(w.megabyteChart.bars(), (std::vector<ui::ChartBar>{{0, "清理前", 255}, {0, "清理后", 65280}}));
    ASSERT_EQ(sys.messages().size(), 2u);
    EXPECT_EQ(sys.messages()[1].caption, "清理完毕！");
    // The figures are differences between the two measurements: 7 - 3 = 4 files and 12 - 4 = 8 KB.
    // The megabytes come from those 8 KB, 8 / 1024 = 0.0078, which rounds to 0.01.
    EXPECT_EQ(sys.messages()[1].text, ResultText(4, 8, "0.01"));
    // Clearing a category empties its folder and removes the subfolders, but the category folder
    // itself stays.
    EXPECT_TRUE(sys.exists("C:\\Product\\cat0"));
    EXPECT_FALSE(sys.exists("C:\\Product\\cat0\\sub"));
    EXPECT_TRUE(sys.exists("C:\\Product\\cat1\\a.dat"));
}

// A folder refused as unsafe and a file in use are told in one more line; the figures stay those
// of the disk.
TEST_F(ChecklistWindowTest, WhatASweepSkippedOrCouldNotDeleteIsToldBelowTheFigures) {
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Test", "Install", "C:\\Other");
    sys.makeFile("C:\\Other\\app.exe", "exe");
    sys.makeFile("C:\\Other\\cat0\\a.dat", std::string(2048, 'a'));
    sys.makeFile("C:\\Other\\cat0\\in-use.dat", std::string(1024, 'u'));
    sys.failDelete("C:\\Other\\cat0\\in-use.dat");
    sys.makeFile("C:\\Outside\\sentinel.dat", std::string(1024, 's'));
    // Makes a ticked category folder a link to a place outside the installation. Following it
    // would delete the sentinel, so the sentinel's content is checked after the run.
    sys.makeFolderLink("C:\\Other\\cat2", "C:\\Outside");
    SmallProductWindow w(sys, app);
    w.show();
    const std::optional<RunTotals> run = w.go();  // items 0 and 2
    ASSERT_TRUE(run.has_value());

    EXPECT_EQ(sys.readFile("C:\\Outside\\sentinel.dat"), std::string(1024, 's'));
    EXPECT_TRUE(sys.exists("C:\\Other\\cat0\\in-use.dat"));
    // Asks the disk whether a.dat went, so the test holds whether or not the file in use kept the
    // sweep from reaching it. The expected figures follow from that: with a.dat gone they are 1
    // file and 2 KB, and 2 / 1024 MB rounds to "0".
    const std::int32_t deleted = sys.exists("C:\\Other\\cat0\\a.dat") ? 0 : 1;
    EXPECT_EQ(run->filesBefore - run->filesAfter, deleted);
    EXPECT_EQ(run->kilobytesBefore - run->kilobytesAfter, 2 * deleted);
    EXPECT_EQ(sys.messages().back().text,
              ResultText(deleted, 2 * deleted, "0") + "\r\n" +
                  "跳过了 1 个不安全的文件夹，有 1 个文件或文件夹无法删除（正在使用或只读）。");
}

// Each run starts from empty charts: no bar of the last run is left beside the new ones.
TEST_F(ChecklistWindowTest, EveryRunStartsWithEmptyCharts) {
    SmallProductWindow w(sys, app);
    w.show();
    w.goButton.click();
    ASSERT_EQ(w.countChart.bars().size(), 2u);
    std::size_t mostBarsWhileCounting = 0;
    sys.onPump = [&] {
        // Looks just at the stretch before the count chart gets its second bar, when each chart
        // may hold one bar at most. If the count chart kept its old bars, its last label would
        // skip every sample and leave the maximum at 0; if another chart kept its own, the maximum
        // would reach 3. Either way the expected 1 fails.
        if (w.countChart.bars().empty() || w.countChart.bars().back().label != "清理后")
            mostBarsWhileCounting = std::max({mostBarsWhileCounting, w.countChart.bars().size(), w.kilobyteChart.bars().size(),
                                              w.megabyteChart.bars().size()});
    };
    w.goButton.click();
    EXPECT_EQ(mostBarsWhileCounting, 1u);
    EXPECT_EQ(w.countChart.bars().size(), 2u);
    EXPECT_EQ(w.kilobyteChart.bars().size(), 2u);
    EXPECT_EQ(w.megabyteChart.bars().size(), 2u);
}

// A folder chosen with Browse during a run is for later runs: the run under way measures and
// sweeps the folder it started with.
TEST_F(ChecklistWindowTest, BrowseDuringARunChangesOnlyLaterRuns) {
    sys.makeFile("C:\\Next\\app.exe", "exe");
    sys.makeFile("C:\\Next\\cat0\\a.dat", "next");
    sys.answerFolderBrowse("C:\\Next");
    SmallProductWindow w(sys, app);
    w.show();
    bool browsed = false;
    sys.onPump = [&] {
        // Makes the hook browse once per test. The flag is set before the click, so a pump caused
        // by the click itself returns here and does not browse again.
        if (browsed) return;
        browsed = true;
        w.browseButton.click();
    };
    const std::optional<RunTotals> first = w.go();
    ASSERT_TRUE(browsed);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(w.pathEdit.caption(), "C:\\Next");
    EXPECT_EQ(w.installFolder(), "C:\\Next");
    EXPECT_TRUE(sys.exists("C:\\Next\\cat0\\a.dat"));
    EXPECT_FALSE(sys.exists("C:\\Product\\cat0\\a.dat"));
    EXPECT_EQ(first->filesBefore, 7);  // measured in C:\\Product
    EXPECT_EQ(first->filesAfter, 3);
    sys.onPump = nullptr;
    const std::optional<RunTotals> second = w.go();
    EXPECT_FALSE(sys.exists("C:\\Next\\cat0\\a.dat"));
    ASSERT_TRUE(second.has_value());
    // The later run measures C:\Next: app.exe and cat0\a.dat, two files.
    EXPECT_EQ(second->filesBefore, 2);
}

TEST_F(ChecklistWindowTest, GoWithNothingTickedStillMeasuresAndReportsZero) {
    SmallProductWindow w(sys, app);
    w.show();
    w.selectNoneButton.click();
    w.goButton.click();
    EXPECT_EQ(w.countChart.bars().size(), 2u);
    EXPECT_EQ(w.megabyteChart.bars().size(), 2u);
    // Comparing the whole text also shows that no extra line about skipped or undeletable items
    // follows when there were none.
    EXPECT_EQ(sys.messages().back().text, ResultText(0, 0, "0"));
}

TEST_F(ChecklistWindowTest, GoAndTheChecklistStayDisabledUntilTheResultBoxCloses) {
    SmallProductWindow w(sys, app);
    w.show();
    bool disabledDuringRun = false;
    sys.onPump = [&] {
        disabledDuringRun = !w.goButton.enabled() && !w.previewButton.enabled() && !w.categoryGroup.enabled() &&
                            !w.categoryList.usable();
    };
    std::vector<bool> enabledAtBox;
    // Takes one sample per box. Joining the two controls with "or" makes the second sample strict:
    // it is false only if both Go and the checklist group are still disabled while the result is
    // being read.
    sys.onMessageBox = [&] { enabledAtBox.push_back(w.goButton.enabled() || w.categoryGroup.enabled()); };
    sys.answerYesNo(MessageAnswer::Yes);
    w.goButton.click();
    EXPECT_TRUE(disabledDuringRun);
    EXPECT_EQ(enabledAtBox, (std::vector<bool>{true, false}));  // the confirmation, then the result
    EXPECT_EQ(test::StillBusy(w), std::vector<std::string>{});
}

TEST_F(ChecklistWindowTest, AnErrorInsideTheRunStillLeavesTheWindowIdle) {
    SmallProductWindow w(sys, app);
    w.show();
    w.failSweep = true;
    w.goButton.click();
    // The exception is caught on its way out of the click and reported through the platform, so
    // the run's cleanup must happen during unwinding and not in code placed after the sweep.
    EXPECT_EQ(platform.errors, (std::vector<std::string>{"sweep failed"}));
    EXPECT_EQ(test::StillBusy(w), std::vector<std::string>{});
    EXPECT_EQ(sys.messages().size(), 1u);  // the confirmation only: no result box
}

TEST_F(ChecklistWindowTest, TicksChangedDuringARunApplyToCategoriesNotYetReached) {
    SmallProductWindow w(sys, app);
    w.show();
    sys.onPump = [&] {
        // The missing file marks the moment when the sweep is inside category 0. Clearing the
        // ticks then must save cat2, which is reached later; this relies on the sweep pumping
        // between deletions and asking for each tick in turn.
        if (!sys.exists("C:\\Product\\cat0\\a.dat")) w.selectNoneButton.click();  // select none, still usable
    };
    w.goButton.click();
    EXPECT_FALSE(sys.exists("C:\\Product\\cat0\\a.dat"));
    EXPECT_TRUE(sys.exists("C:\\Product\\cat2\\a.dat"));
}

// Closing the window mid-run (its close box, Alt+F4) waits for the run: the sweep finishes, the
// user sees the result, and only then does the window go.
TEST_F(ChecklistWindowTest, ACloseAskedForDuringARunTakesEffectOnceTheRunHasEnded) {
    SmallProductWindow w(sys, app);
    w.show();
    bool closedDuringRun = false;
    sys.onPump = [&] {
        // Waits until the sweep has begun deleting, so that the close arrives mid-run. While the
        // close is being held back the flag stays false and later pumps ask again, so repeated
        // requests during one run must be harmless too.
        if (!sys.exists("C:\\Product\\cat0\\a.dat") && !closedDuringRun) {
            w.close();
            closedDuringRun = w.closed();
        }
    };
    sys.answerYesNo(MessageAnswer::Yes);
    w.goButton.click();
    EXPECT_FALSE(closedDuringRun);
    EXPECT_FALSE(sys.exists("C:\\Product\\cat2\\a.dat")) << "the run stopped when the close was asked";
    ASSERT_EQ(sys.messages().size(), 2u);
    EXPECT_EQ(sys.messages()[1].caption, "清理完毕！");
    EXPECT_TRUE(w.closed());
}

TEST_F(ChecklistWindowTest, TheBusyPanelIsCentredOnTheOuterSize) {
    SmallProductWindow w(sys, app);
    w.show();
    ui::Rect during;
    bool visible = false;
    sys.onPump = [&] {
        during = w.busyPanel.bounds();
        visible = w.busyPanel.visible();
    };
    w.goButton.click();
    const ui::Size outer = w.outerSize();
    // Guards the test itself: if the outer and client sizes were equal, the bounds checked below
    // could not tell which of them the panel was centred on.
    ASSERT_NE(outer, w.clientSize());
    EXPECT_TRUE(visible);
    EXPECT_EQ(during, (ui::Rect{(outer.width - 350) / 2, (outer.height - 129) / 2, 350, 129}));
}

TEST_F(ChecklistWindowTest, TheBarBouncesAndEveryRunStartsUpward) {
    SmallProductWindow w(sys, app);
    w.show();
    // Each tick moves the bar by one and it turns at both ends. 100 ticks reach 100 and another
    // 100 return to 0; of the next 130, 100 go up and 30 come down, which leaves 70 with the bar
    // descending. The run that follows must reset both position and direction to give 1, 2, 3.
    for (int i = 0; i < 100; ++i) w.onAnimationTimerTicked();
    EXPECT_EQ(w.progressBar.position(), 100);
    for (int i = 0; i < 100; ++i) w.onAnimationTimerTicked();
    EXPECT_EQ(w.progressBar.position(), 0);
    for (int i = 0; i < 130; ++i) w.onAnimationTimerTicked();
    EXPECT_EQ(w.progressBar.position(), 70);  // on its way down again
    EXPECT_TRUE(w.barDescending);

    std::vector<int> positions;
    bool ticking = false;  // the tick pumps too
    sys.onPump = [&] {
        // Ticks the timer by hand, three times at most. The flag stops the recursion, since a tick
        // pumps and would call this hook again from within itself.
        if (w.animationTimer.enabled() && positions.size() < 3 && !ticking) {
            ticking = true;
            w.animationTimer.tick();
            ticking = false;
            positions.push_back(w.progressBar.position());
        }
    };
    w.goButton.click();
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3}));
}

// A cache of a hundred thousand files is read once before the sweep and once after: the count
// and the size of a phase come from the same listing.
TEST_F(ChecklistWindowTest, ARunListsEachMeasuredFolderOncePerPhase) {
    SmallProductWindow w(sys, app);
    w.show();
    std::map<std::string, int> listings;
    // Installed after show(), so whatever the window reads while finding its folder is left out of
    // the count.
    sys.onList = [&](std::string_view folder) { ++listings[std::string(folder)]; };
    sys.answerYesNo(MessageAnswer::Yes);
    w.goButton.click();
    sys.onList = nullptr;
    ASSERT_EQ(w.countChart.bars().size(), 2u);
    // The installation is measured only; cat1 is not ticked, so no sweep reads it.
    const auto timesListed = [&](std::string_view tail) {
        int times = 0;
        for (const auto& [folder, count] : listings)
            if (folder.ends_with(tail)) times += count;
        return times;
    };
    // Two listings mean one per measurement. Counting files and adding up sizes in separate walks
    // would give four here.
    EXPECT_EQ(timesListed("\\Product\\"), 2);
    EXPECT_EQ(timesListed("\\cat1\\"), 2);
    EXPECT_EQ(timesListed("\\cat1\\sub\\"), 2);
    // A swept folder: both measurements and the sweep.
    EXPECT_EQ(timesListed("\\cat0\\"), 3);
}

// ---------------------------------------------------------------------------------------------
// The preview

std::vector<std::vector<std::string>> Texts(const ui::ListView& list) {
    std::vector<std::vector<std::string>> rows;
    for (const ui::ListRow& row : list.rows()) {
        rows.emplace_back();
        for (const ui::ListCell& cell : row) rows.back().push_back(cell.text);
    }
    return rows;
}

// What the preview window showed while it was open.
struct ShownPreview {
    std::string caption;
    std::vector<std::vector<std::string>> categories;
    std::string total;
    std::vector<std::vector<std::string>> files;
    std::vector<std::string> headers;
    bool ownerDisabled = false;
};

// Clicks the preview button and, from the modal hook, copies what the form shows before closing
// it. The result is empty when no form opened, so callers assert on it first. Any other kind of
// modal form makes the reference cast throw.
std::optional<ShownPreview> Preview(SmallProductWindow& w) {
    std::optional<ShownPreview> shown;
    auto& platform = dynamic_cast<test::HeadlessPlatform&>(w.application().platform());
    platform.onModal = [&](ui::Form& form) {
        auto& preview = dynamic_cast<PreviewWindow&>(form);
        shown = ShownPreview{preview.caption(), Texts(preview.categoryList), preview.totalLabel.caption(),
                             Texts(preview.fileList), {}, !w.enabled()};
        for (const ui::ListColumn& column : preview.fileList.columns()) shown->headers.push_back(column.caption);
        preview.closeButton.click();
    };
    w.previewButton.click();
    // The hook refers to locals of this function, so it must be taken off before returning; a
    // later modal form would otherwise write into a dead variable.
    platform.onModal = nullptr;
    return shown;
}

TEST_F(ChecklistWindowTest, ThePreviewButtonSitsBesideGoAtItsSizeAndComesRightAfterItInTheTabOrder) {
    SmallProductWindow w(sys, app);
    EXPECT_EQ(w.previewButton.caption(), "预览(&P)");
    EXPECT_EQ(w.previewButton.parent(), &w.pathBox);
    const ui::Rect go = w.goButton.bounds();
    const ui::Rect preview = w.previewButton.bounds();
    EXPECT_EQ(preview.width, go.width);
    EXPECT_EQ(preview.height, go.height);
    EXPECT_EQ(preview.top, go.top);
    EXPECT_GT(preview.left, go.left + go.width);
    // The rest of the row stands where it stood, clear of both.
    EXPECT_EQ(w.browseButton.bounds(), (ui::Rect{20, 67, 75, 25}));
    EXPECT_EQ(w.helpButton.bounds(), (ui::Rect{258, 67, 75, 25}));
    EXPECT_GT(go.left, 20 + 75);
    EXPECT_LT(preview.left + preview.width, 258);
    // The tab order is not the order on screen: Help stands at the right end of the row, yet comes
    // before Go and the preview button.
    EXPECT_EQ(w.tabOrder(w.pathBox),
              (std::vector<ui::Control*>{&w.pathEdit, &w.browseButton, &w.helpButton, &w.goButton, &w.previewButton}));
}

TEST_F(ChecklistWindowTest, ThePreviewListsTheTickedCategoriesAndTheirFilesAndDeletesNothing) {
    SmallProductWindow w(sys, app);
    w.show();
    const std::optional<ShownPreview> shown = Preview(w);  // 一 and 三 ticked
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->caption, "Sorvex  Ver.2.0.0.221——测试——清理预览");
    EXPECT_TRUE(shown->ownerDisabled);
    // The sizes add up from the fixture: cat0 has 1 + 2 = 3 KB and cat2 has 3 + 2 = 5 KB, which
    // gives the 8 KB of the total line.
    EXPECT_EQ(shown->categories, (std::vector<std::vector<std::string>>{{"一", "2", "3 KB"}, {"三", "2", "5 KB"}}));
    EXPECT_EQ(shown->total, "合计：将删除 4 个文件，共 8 KB。");
    EXPECT_EQ(shown->headers, (std::vector<std::string>{"文件", "大小", "类别"}));
    std::vector<std::vector<std::string>> files = shown->files;
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::vector<std::string>>{{"C:\\Product\\cat0\\a.dat", "1 KB", "一"},
                                                            {"C:\\Product\\cat0\\sub\\b.dat", "2 KB", "一"},
                                                            {"C:\\Product\\cat2\\a.dat", "3 KB", "三"},
                                                            {"C:\\Product\\cat2\\sub\\b.dat", "2 KB", "三"}}));
    EXPECT_TRUE(sys.removed().empty());
    EXPECT_TRUE(sys.messages().empty()) << "the preview asks nothing";
    EXPECT_TRUE(w.countChart.bars().empty());
    EXPECT_TRUE(w.enabled());

    w.selectNoneButton.click();
    // With nothing ticked the window still opens, with empty lists and a sentence of its own in
    // place of a total of zero.
    const std::optional<ShownPreview> nothing = Preview(w);
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->categories.empty());
    EXPECT_TRUE(nothing->files.empty());
    EXPECT_EQ(nothing->total, "没有要删除的文件");
}

// A sweep may reach files outside the folders the result box measures; the preview says how many,
// so its count and the result's are not left to disagree unexplained.
TEST_F(ChecklistWindowTest, ThePreviewSaysHowManyFilesLieOutsideTheMeasuredFolders) {
    class NarrowScopeWindow : public SmallProductWindow {
    public:
        using SmallProductWindow::SmallProductWindow;

    protected:
        // Narrows the measured scope to cat0 while the sweep still covers cat0 and cat2, so the
        // two files of cat2 are the ones outside. The altered letter case checks that the scope is
        // matched the way Windows compares names.
        std::vector<std::string> measuredScope() override { return {"c:\\PRODUCT\\Cat0\\"}; }
    };
    NarrowScopeWindow w(sys, app);
    w.show();
    std::string total;
    platform.onModal = [&](ui::Form& form) {
        total = dynamic_cast<PreviewWindow&>(form).totalLabel.caption();
        form.close();
    };
    w.previewButton.click();
    EXPECT_EQ(total, "合计：将删除 4 个文件，共 8 KB。其中 2 个文件不在清理结果统计的文件夹内，不计入清理结果。");
}

TEST(FilesOutside, ComparesFoldersWithoutLetterCaseAndNeverByAPrefixOfAName) {
    SweepPlan plan;
    plan.files = {{"C:\\Data\\a.dat", 1, 0}, {"C:\\DataMore\\b.dat", 1, 0}, {"D:\\c.dat", 1, 0}};
    EXPECT_EQ(FilesOutside(plan, {"c:\\data"}), 2u);
    EXPECT_EQ(FilesOutside(plan, {"C:\\DATA\\", "d:\\"}), 1u);
    EXPECT_EQ(FilesOutside(plan, {"", "C:\\"}), 1u);
    EXPECT_EQ(FilesOutside(plan, {}), 3u);
}

TEST_F(ChecklistWindowTest, APreviewOfAFolderThatFailsValidationShowsTheMessageAndNoWindow) {
    // Both check orders must act alike here, because a preview deletes nothing and so has nothing
    // to confirm, even for a product that asks first.
    for (const ChecklistProfile* profile : {&kProfile, &kConfirmFirst}) {
        // New services for each profile, so the count of one message is not mixed with the message
        // of the previous round.
        ProbeServices probe;
        SmallProductWindow w(probe, app, *profile);
        w.show();
        w.setInstallFolder("C:\\Nowhere");
        bool opened = false;
        platform.onModal = [&](ui::Form&) { opened = true; };
        w.previewButton.click();
        platform.onModal = nullptr;
        EXPECT_FALSE(opened);
        ASSERT_EQ(probe.messages().size(), 1u);  // the validation's message; nothing to confirm
        EXPECT_EQ(probe.messages()[0].text, "所选择的目录下必须有app.exe程序");
        EXPECT_TRUE(w.previewButton.enabled());
        EXPECT_TRUE(w.goButton.enabled());
    }
}

// The walk of a preview pumps like a run's: Go, the preview and the checklist wait for it.
TEST_F(ChecklistWindowTest, GoThePreviewAndTheChecklistAreDisabledWhileThePreviewWalks) {
    SmallProductWindow w(sys, app);
    w.show();
    bool disabledWhileWalking = false;
    sys.onPump = [&] {
        disabledWhileWalking = !w.goButton.enabled() && !w.previewButton.enabled() && !w.categoryList.usable();
    };
    ASSERT_TRUE(Preview(w));
    EXPECT_TRUE(disabledWhileWalking);
    EXPECT_TRUE(w.goButton.enabled());
    EXPECT_TRUE(w.previewButton.enabled());
    EXPECT_TRUE(w.categoryGroup.enabled());
}

// A tick changed while the preview walks (the selection buttons stay usable) changes nothing in
// it: the list shows the categories it was planned for.
TEST_F(ChecklistWindowTest, ThePreviewIsPlannedForTheTicksItWasAskedFor) {
    SmallProductWindow w(sys, app);
    w.show();
    // Clears the ticks at every pump of the walk. The preview must still hold both categories and
    // all four files, unlike a real run, in which a tick cleared mid-way spares the categories not
    // yet reached.
    sys.onPump = [&] { w.selectNoneButton.click(); };
    const std::optional<ShownPreview> shown = Preview(w);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->categories.size(), 2u);
    EXPECT_EQ(shown->files.size(), 4u);
}

// ---------------------------------------------------------------------------------------------
// BrowseForFolder

struct BrowseCase {
    const char* name;
    std::string folder;                   // the text on entry
    std::optional<std::string> chosen;    // the dialog's answer; nothing is a cancel
    bool result;
    std::string preselect;
    std::string folderAfter;
};

// A cancel returns false, but it can still change the text: an existing folder is kept, while a
// missing one, a file or an empty text ends up empty. A chosen folder is taken as the dialog
// spells it, even when it differs from the old text in letter case alone or does not exist on the
// fake disk.
TEST(FolderPicker, BrowseForFolderPreselectsOnlyAnExistingFolder) {
    test::TestServices sys;
    sys.makeFolder("C:\\QQ");
    sys.makeFile("C:\\QQ\\QQ.exe");
    const BrowseCase cases[] = {
        {"existing folder, chosen", "C:\\QQ", "D:\\Program Files\\Tencent\\QQ", true, "C:\\QQ",
         "D:\\Program Files\\Tencent\\QQ"},
        {"existing folder, cancel", "C:\\QQ", std::nullopt, false, "C:\\QQ", "C:\\QQ"},
        {"same folder as the shell spells it", "C:\\QQ", "C:\\qq", true, "C:\\QQ", "C:\\qq"},
        {"deleted folder, cancel", "C:\\gone", std::nullopt, false, "", ""},
        {"deleted folder, chosen", "C:\\gone", "C:\\QQ", true, "", "C:\\QQ"},
        {"a file, cancel", "C:\\QQ\\QQ.exe", std::nullopt, false, "", ""},
        {"empty, cancel", "", std::nullopt, false, "", ""},
    };
    // The owner needs nothing more than an address that can be recognised again, so a local
    // variable does for a window; the check below compares it with the owner passed to the dialog.
    const int window = 0;
    const WindowOwner owner(&window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sys.answerFolderBrowse(c.chosen);
        std::string folder = c.folder;
        EXPECT_EQ(BrowseForFolder(sys, sys, "请选择QQ的安装目录", folder, owner), c.result);
        EXPECT_EQ(folder, c.folderAfter);
        ASSERT_FALSE(sys.folderBrowses().empty());
        const auto& call = sys.folderBrowses().back();
        EXPECT_EQ(call.preselect, c.preselect);
        EXPECT_EQ(call.prompt, "请选择QQ的安装目录");
        EXPECT_EQ(call.owner, owner);
    }
    // One dialog per case: neither a cancel nor a missing folder makes the function ask a second
    // time.
    EXPECT_EQ(sys.folderBrowses().size(), std::size(cases));
}

}  // namespace
}  // namespace sorvex
