// What only the QQ Game cleaner does, on an installation laid out on the test disk: the selection
// buttons, the pre-flight order, kept names deep down, the whole-megabyte figure, and the
// installation folder's life between windows. What it shares with the other checklist products
// is in checklist_products_test.cpp.

#include "app/ChooserWindow.h"
#include "cleaners/FormOwner.h"
#include "cleaners/QqGameCleaner.h"
#include "fakes/TestServices.h"
#include "qqgame_installation.h"
#include "window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvex {
namespace {

using namespace test::qqgame;

// True only if every item's tick equals `ticked`, so one odd item is enough to fail. An empty list
// would pass either way.
bool AllTicked(const QqGameCleaner& w, bool ticked) {
    for (int i = 0; i < w.categoryList.count(); ++i)
        if (w.categoryList.checked(i) != ticked) return false;
    return true;
}

// Records the files the window asks about.
class ProbeServices : public test::TestServices {
public:
    std::vector<std::string> filesAsked;
    // The path is noted exactly as the window wrote it, in the order asked, before the base class
    // answers. The answer is unchanged, so a test can read the first question at filesAsked[0]
    // without altering the run.
    bool fileExists(std::string_view path) override {
        filesAsked.emplace_back(path);
        return TestServices::fileExists(path);
    }
};

using QqGameTest = test::WindowTest;

class QqGameWindowTest : public QqGameTest {
protected:
    // Held by the fixture, so it outlives the window that each test builds on its own stack over
    // it.
    ProbeServices sys;
};

TEST_F(QqGameTest, SelectAllAndRecommendedBothTickAllFourWithoutABox) {
    using Presses = std::function<void(QqGameCleaner&)>;
    // Recommended is also pressed after Select none and twice in a row, because a button that
    // flipped the ticks would leave them clear on the second press.
    const std::pair<const char*, Presses> cases[] = {
        {"select all", [](QqGameCleaner& w) { w.selectAllButton.click(); }},
        {"recommended", [](QqGameCleaner& w) { w.recommendedButton.click(); }},
        {"select none, then recommended",
         [](QqGameCleaner& w) {
             w.selectNoneButton.click();
             w.recommendedButton.click();
         }},
        {"recommended twice", [](QqGameCleaner& w) {
             w.recommendedButton.click();
             w.recommendedButton.click();
         }},
    };
    for (const auto& [name, presses] : cases) {
        SCOPED_TRACE(name);
        test::TestServices sys;
        QqGameCleaner w(sys, app);
        w.show();
        // Starts from a mixed list: a button that inverted the ticks would clear item 2 and be
        // caught.
        w.categoryList.setChecked(2, true);
        presses(w);
        EXPECT_TRUE(AllTicked(w, true));
        EXPECT_TRUE(sys.messages().empty());
        // Also shows that Select none clears all the items whichever presses came before.
        w.selectNoneButton.click();
        EXPECT_TRUE(AllTicked(w, false));
    }
}

// The confirmation box comes before the folder check. The folder is not registered, so a run that
// validated first would show up in filesAsked or as a different first message.
TEST_F(QqGameWindowTest, GoAnsweredNoAsksNothingElseEvenForAnInvalidFolder) {
    LayOut(sys, kInstall);  // present, but not registered
    QqGameCleaner w(sys, app);
    w.show();
    w.selectAllButton.click();
    // Queued before the click because the box is answered inside it. Tests that queue nothing go
    // on past the confirmation.
    sys.answerYesNo(MessageAnswer::No);
    w.goButton.click();

    ASSERT_EQ(sys.messages().size(), 1u);
    EXPECT_EQ(sys.messages()[0].text, kConfirmation);
    EXPECT_EQ(sys.messages()[0].caption, "提示");
    EXPECT_EQ(sys.messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(sys.filesAsked.empty());  // not validated
    EXPECT_TRUE(sys.removed().empty());
    EXPECT_TRUE(w.countChart.bars().empty());
    // After a No the window must be usable again at once, with no control left disabled.
    EXPECT_TRUE(w.goButton.enabled());
    EXPECT_TRUE(w.categoryGroup.enabled());
}

TEST_F(QqGameWindowTest, GoWithNothingTickedStillMeasuresAndReportsNothingFreed) {
    Register(sys, kInstall);
    LayOut(sys, kInstall);
    // 5000 KB is not a whole number of megabytes, so the megabyte chart below shows how the figure
    // is rounded.
    sys.makeSparseFile(kInstall + "\\Download\\big.exe", 5000 * 1024);
    QqGameCleaner w(sys, app);
    w.show();
    bool busy = false;
    // The panel is hidden again by the time click() returns, so it is sampled while the run pumps
    // messages. The `busy ||` keeps a single sighting from being overwritten by a later pump.
    sys.onPump = [&] { busy = busy || w.busyPanel.visible(); };
    w.goButton.click();

    EXPECT_TRUE(busy);
    ASSERT_EQ(sys.messages().size(), 2u);
    EXPECT_EQ(sys.messages()[1].caption, "清理完毕！");
    EXPECT_EQ(sys.messages()[1].text, ResultText(0, 0, "0"));
    // The laid-out tree plus big.exe. Nothing is ticked, so the same count is due before and
    // after.
    const double files = static_cast<double>(kTree.size() + 1);
    EXPECT_EQ(w.countChart.bars(), (std::vector<ui::ChartBar>{{files, "清理前", 255}, {files, "清理后", 65280}}));
    EXPECT_EQ(w.kilobyteChart.bars(), (std::vector<ui::ChartBar>{{5000, "清理前", 255}, {5000, "清理后", 65280}}));
    // 5000 / 1024 is about 4.88, and the bar shows 4.
    EXPECT_EQ(w.megabyteChart.bars(), (std::vector<ui::ChartBar>{{4, "清理前", 255}, {4, "清理后", 65280}}));
    EXPECT_TRUE(sys.removed().empty());
    EXPECT_FALSE(w.busyPanel.visible());
    EXPECT_TRUE(w.goButton.enabled());
}

TEST_F(QqGameTest, AKeptNameDeepBelowTheQqShowFolderSurvivesWhileItsNeighbourGoes) {
    // Deeper than the shared tree goes. In the first case the file name itself is kept; d.mif and
    // e.wav are ordinary names that survive only because they lie in a kept folder, Default or 声音.
    const std::pair<std::string, std::string> cases[] = {
        {"GameShow\\item\\a\\b\\BLUE14.mif", "GameShow\\item\\a\\b\\show.mif"},
        {"GameShow\\item\\a\\b\\c\\Default\\d.mif", "GameShow\\item\\a\\b\\c\\show.mif"},
        {"GameShow\\item\\a\\b\\c\\d\\声音\\e.wav", "GameShow\\item\\a\\b\\c\\d\\show.mif"},
    };
    for (const auto& [kept, neighbour] : cases) {
        SCOPED_TRACE(kept);
        test::TestServices sys;
        Register(sys, kInstall);
        sys.makeFile(kInstall + "\\QQGame.exe");
        sys.makeFile(kInstall + "\\" + kept);
        sys.makeFile(kInstall + "\\" + neighbour);
        QqGameCleaner w(sys, app);
        w.show();
        w.categoryList.setChecked(0, true);
        w.goButton.click();
        EXPECT_TRUE(sys.exists(kInstall + "\\" + kept));
        EXPECT_FALSE(sys.exists(kInstall + "\\" + neighbour));
    }
}

// The folders above a kept name stay because they hold it, which is no failure: the junk listed
// after them still goes, in every folder of the category.
TEST_F(QqGameTest, AKeptNameTwoLevelsDownStopsNothingListedAfterItsFolders) {
    test::TestServices sys;
    Register(sys, kInstall);
    sys.makeFile(kInstall + "\\QQGame.exe");
    std::vector<std::string> junk;
    // Each round puts junk in three places: beside the deep folder, inside it next to the kept
    // file, and directly in the item folder. A walk that gave up at a folder it could not empty
    // would leave some of them behind.
    for (const char* show : {"a", "b", "c", "d"}) {
        sys.makeFile(kInstall + "\\GameShow\\item\\" + show + "\\deep\\BLUE14.mif");
        junk.push_back(kInstall + "\\GameShow\\item\\" + show + "\\show.mif");
        junk.push_back(kInstall + "\\GameShow\\item\\" + show + "\\deep\\show.mif");
        junk.push_back(kInstall + "\\GameShow\\item\\" + show + ".mif");
    }
    for (const std::string& file : junk) sys.makeFile(file);
    QqGameCleaner w(sys, app);
    w.show();
    w.categoryList.setChecked(0, true);
    w.goButton.click();
    for (const std::string& file : junk) EXPECT_FALSE(sys.exists(file)) << file;
    for (const char* show : {"a", "b", "c", "d"})
        EXPECT_TRUE(sys.exists(kInstall + "\\GameShow\\item\\" + show + "\\deep\\BLUE14.mif")) << show;
    // Four rounds of three junk files make 12. They hold no data, so the sizes freed are 0.
    EXPECT_EQ(sys.messages().back().text, ResultText(12, 0, "0"));  // nothing failed: no more to tell
}

TEST_F(QqGameWindowTest, ASweepCutShortByAnErrorReenablesTheWindowAndGoesNoFurther) {
    Register(sys, kInstall);
    LayOut(sys, kInstall);
    QqGameCleaner w(sys, app);
    w.show();
    w.selectAllButton.click();
    // Throws only once something has been removed, so the error strikes in the middle of a sweep
    // and not during the first measurement.
    sys.onPump = [&] {
        if (!sys.removed().empty()) throw std::runtime_error("cut short");
    };
    w.goButton.click();

    // The error does not escape click(); it reaches the platform's error list, and the test goes
    // on to check the window.
    EXPECT_EQ(platform.errors, (std::vector<std::string>{"cut short"}));
    EXPECT_TRUE(w.goButton.enabled());
    EXPECT_TRUE(sys.exists(kInstall + "\\Download"));  // the sweeps after it never ran
}

TEST_F(QqGameTest, TheMegabyteFigureIsWholeMegabytesTruncatedTowardZero) {
    struct Case {
        const char* name;
        std::uint64_t downloadBytes;  // deleted by the run
        std::uint64_t grownBytes;     // written while the run sweeps
        std::string result;
    };
    // 2047 KB / 1024 is about 1.999 and gives 1, so nothing is rounded up. -1536 KB / 1024 is -1.5
    // and gives -1, where rounding down would give -2. In the second case the file count is 0
    // because the deleted game.exe is balanced by the new grown.dat.
    const Case cases[] = {
        {"almost two megabytes freed", 2047 * 1024, 0, ResultText(1, 2047, "1")},
        {"the folder grew", 0, 1536 * 1024, ResultText(0, -1536, "-1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestServices sys;
        Register(sys, kInstall);
        sys.makeFile(kInstall + "\\QQGame.exe");
        sys.makeSparseFile(kInstall + "\\Download\\game.exe", c.downloadBytes);
        QqGameCleaner w(sys, app);
        w.show();
        w.categoryList.setChecked(1, true);
        bool grown = false;
        sys.onPump = [&] {
            // Waits for the first removal, so the growth falls after the first measurement and
            // before the second. The flag makes it happen once, however often the run pumps.
            if (grown || sys.removed().empty() || c.grownBytes == 0) return;
            grown = true;
            // Outside Download, the one folder swept here, so the new file is still there to be
            // measured at the end.
            sys.makeSparseFile(kInstall + "\\Res\\grown.dat", c.grownBytes);
        };
        w.goButton.click();
        EXPECT_EQ(sys.messages().back().text, c.result);
    }
}

// The sweep of such a folder is in checklist_products_test.cpp; the lobby is looked for with the
// folder text as it is written, the backslash doubled.
TEST_F(QqGameWindowTest, AFolderEndingInABackslashIsValidatedAsItIsWritten) {
    Register(sys, "C:\\QQGAME\\");
    LayOut(sys, "C:\\QQGAME");
    QqGameCleaner w(sys, app);
    w.show();
    w.selectAllButton.click();
    w.goButton.click();

    EXPECT_EQ(sys.messages().back().caption, "清理完毕！");
    ASSERT_FALSE(sys.filesAsked.empty());
    // The registered text already ends in a backslash and the check adds "\QQGame.exe", which
    // gives two in a row.
    EXPECT_EQ(sys.filesAsked[0], "C:\\QQGAME\\\\QQGame.exe");
}

TEST_F(QqGameWindowTest, AFolderChosenWithBrowseLastsUntilTheWindowIsOpenedAgain) {
    Register(sys, kInstall);
    LayOut(sys, kInstall);
    sys.makeFile("C:\\Games\\QQGame\\QQGame.exe");
    sys.makeFile("C:\\Games\\QQGame\\Download\\game.exe");
    {
        QqGameCleaner w(sys, app);
        w.show();
        sys.answerFolderBrowse("C:\\Games\\QQGame");
        w.browseButton.click();
        ASSERT_EQ(sys.folderBrowses().size(), 1u);
        EXPECT_EQ(sys.folderBrowses()[0].prompt, "请选择您QQ游戏大厅程序所在的目录");
        // The folder dialog opens at the path the window currently shows, here the registered one.
        EXPECT_EQ(sys.folderBrowses()[0].preselect, kInstall);
        EXPECT_EQ(sys.folderBrowses()[0].owner, OwnerOf(w));
        EXPECT_EQ(w.pathEdit.caption(), "C:\\Games\\QQGame");
        w.categoryList.setChecked(1, true);
        w.goButton.click();
        EXPECT_FALSE(sys.exists("C:\\Games\\QQGame\\Download"));
        // The run worked on the chosen folder alone; the registered installation keeps its
        // Download folder.
        EXPECT_TRUE(sys.exists(kInstall + "\\Download"));
    }

    // The first window is gone, but the services are the same. The registry still names kInstall,
    // so the browsed folder was never written back, and the ticks start clear as well.
    QqGameCleaner again(sys, app);
    again.show();
    EXPECT_EQ(again.pathEdit.caption(), kInstall);
    EXPECT_TRUE(AllTicked(again, false));
}

TEST_F(QqGameTest, EachCategoryReadsItsTickOnceWhenTheSweepReachesIt) {
    struct Case {
        const char* reached;  // the folder being swept when every tick is removed
        std::vector<std::string> gone;
        std::vector<std::string> kept;
    };
    // In the first case the ticks vanish during category 0, so categories 1, 2 and 3 find theirs
    // clear and leave their folders alone. In the second, category 3 has already read its tick, so
    // its two remaining folders are still swept.
    const Case cases[] = {
        {"\\GameShow\\item\\", {}, {"Download\\game1.exe", "config\\Log\\lobby1.log", "Res\\GAShow\\show1.gif"}},
        // Sweeps 5 and 6 belong to the category already under way.
        {"\\GameShow\\script\\user\\", {"GameShow\\script\\item\\item1.pyc", "Res\\GAShow\\show1.gif"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reached);
        test::TestServices sys;
        Register(sys, kInstall);
        LayOut(sys, kInstall);
        QqGameCleaner w(sys, app);
        w.show();
        w.selectAllButton.click();
        bool pressed = false;
        sys.onPump = [&] {
            const auto& removed = sys.removed();
            // Looks at the latest removal to tell which folder is being swept. The closing
            // backslash in `reached` demands a path below that folder.
            if (!pressed && !removed.empty() && removed.back().find(c.reached) != std::string::npos) {
                pressed = true;
                w.selectNoneButton.click();
            }
        };
        w.goButton.click();
        // Without this the second case could pass for nothing, since its files also go in a run
        // where no tick is removed.
        ASSERT_TRUE(pressed);
        for (const std::string& path : c.gone) EXPECT_FALSE(sys.exists(kInstall + "\\" + path)) << path;
        for (const std::string& path : c.kept) EXPECT_TRUE(sys.exists(kInstall + "\\" + path)) << path;
    }
}

}  // namespace
}  // namespace sorvex
