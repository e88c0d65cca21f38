// The QQ Game cleaner on an installation laid out on the test disk: the opening state, the
// selection buttons, the pre-flight order, what each category empties and which names its keep
// lists spare at every depth, the whole-megabyte figure, and the installation folder's life between windows.

#include "app/ChooserWindow.h"
#include "cleaners/QqGameCleaner.h"
#include "cleanup/FolderTools.h"
#include "fakes/TestServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvex {
namespace {

constexpr char kRegistryKey[] = "Software\\Tencent\\QQGame\\SYS";
constexpr char kRegistryValue[] = "GameDirectory";
const std::string kInstall = "C:\\Program Files\\腾讯游戏\\QQGAME";

const std::string kConfirmation = "根据垃圾文件数量的不同以及计算机性能差异，清理时间可能需要1-20秒不等，\r\n清理期间没有任何提示，请耐心等待程序提示清理结果，您是否继续进行清理？";
const std::string kFailure = "所选择的目录下必须有QQGame.exe程序，请先选择一个有效的QQ游戏大厅所在的路径！\r\n比如：D:\\Program Files\\腾讯游戏\\QQGAME\\";

// Categories of the checklist; kUntouched for what no category empties.
constexpr int kUntouched = -1;

struct Entry {
    const char* path;  // a file, relative to the installation folder
    int category;      // the item whose sweep walks over it
    bool spared;       // survives that sweep
};

// Every kept name in the folder of its own sweep and beside it in the others', at the depths where
// a kept entry leaves the rest of the walk alone (directly in the folder and one level below), and
// the names that only look kept: another case (in a folder of its own, since Windows holds no two
// names in one folder that differ only so), a file named like a kept folder.
const std::vector<Entry> kTree = {
    {"QQGame.exe", kUntouched, true},
    {"config\\QQGame.ini", kUntouched, true},
    {"GameShow\\script\\main.py", kUntouched, true},
    {"Res\\Lobby\\background.bmp", kUntouched, true},

    {"GameShow\\item\\BLUE14.mif", 0, true},
    {"GameShow\\item\\护.mif", 0, true},
    {"GameShow\\item\\双.mif", 0, true},
    {"GameShow\\item\\300003470_3.mif", 0, true},
    {"GameShow\\item\\10016\\BLUE14.mif", 0, true},
    {"GameShow\\item\\10016\\10016_1.mif", 0, true},
    {"GameShow\\item\\10016\\show1.mif", 0, false},
    {"GameShow\\item\\Default\\default1.mif", 0, true},
    {"GameShow\\item\\Default\\sub\\default2.mif", 0, true},
    {"GameShow\\item\\声音\\sound1.wav", 0, true},
    {"GameShow\\item\\10017\\Default\\default3.mif", 0, true},
    {"GameShow\\item\\10017\\show2.mif", 0, false},
    {"GameShow\\item\\lower\\blue14.mif", 0, false},
    {"GameShow\\item\\female.gif", 0, false},
    {"GameShow\\item\\defaultgg.py", 0, false},
    {"GameShow\\item\\10016\\Default", 0, false},
    {"GameShow\\item\\show3.mif", 0, false},

    {"Download\\game1.exe", 1, false},
    {"Download\\patch\\patch1.dat", 1, false},
    {"Download\\BLUE14.mif", 1, false},
    {"Download\\Default\\default4.mif", 1, false},

    {"config\\Log\\lobby1.log", 2, false},
    {"config\\Log\\old\\lobby2.log", 2, false},
    {"config\\Log\\声音\\sound2.wav", 2, false},
    {"config\\Log\\male.gif", 2, false},

    {"GameShow\\script\\user\\defaultgg.py", 3, true},
    {"GameShow\\script\\user\\userbase.pyc", 3, true},
    {"GameShow\\script\\user\\cache\\gettingmm.pyc", 3, true},
    {"GameShow\\script\\user\\user1.pyc", 3, false},
    {"GameShow\\script\\user\\browtemplate.py", 3, false},
    {"GameShow\\script\\user\\female.gif", 3, false},
    {"GameShow\\script\\user\\Userbase.py", 3, false},

    {"GameShow\\script\\item\\browtemplate.py", 3, true},
    {"GameShow\\script\\item\\specialeffectbase.pyc", 3, true},
    {"GameShow\\script\\item\\browtemplate.pyc", 3, false},
    {"GameShow\\script\\item\\skilltemplate.pyc", 3, false},
    {"GameShow\\script\\item\\defaultgg.py", 3, false},
    {"GameShow\\script\\item\\item1.pyc", 3, false},

    {"Res\\GAShow\\female.gif", 3, true},
    {"Res\\GAShow\\male.gif", 3, true},
    {"Res\\GAShow\\girls\\female.gif", 3, true},
    {"Res\\GAShow\\boys\\Female.gif", 3, false},
    {"Res\\GAShow\\show1.gif", 3, false},
    {"Res\\GAShow\\BLUE14.mif", 3, false},
    {"Res\\GAShow\\girls\\show2.gif", 3, false},
};

// The folders each category empties and keeps; Download alone goes as well.
struct CategoryFolder {
    const char* path;
    int category;
    bool removed;
};

const std::vector<CategoryFolder> kCategoryFolders = {
    {"GameShow\\item", 0, false},         {"Download", 1, true},
    {"config\\Log", 2, false},            {"GameShow\\script\\user", 3, false},
    {"GameShow\\script\\item", 3, false}, {"Res\\GAShow", 3, false},
};

void LayOut(test::TestServices& sys, const std::string& folder) {
    for (const Entry& entry : kTree) sys.makeFile(folder + "\\" + entry.path);
}

void Register(test::TestServices& sys, std::string_view folder) {
    sys.setRegistryValue(RegistryRoot::CurrentUser, kRegistryKey, kRegistryValue, folder);
}

bool AllTicked(const QqGameCleaner& w, bool ticked) {
    for (int i = 0; i < w.categoryList.count(); ++i)
        if (w.categoryList.checked(i) != ticked) return false;
    return true;
}

// Records the files the window asks about.
class ProbeServices : public test::TestServices {
public:
    std::vector<std::string> filesAsked;
    bool fileExists(std::string_view path) override {
        filesAsked.emplace_back(path);
        return TestServices::fileExists(path);
    }
};

class QqGameTest : public ::testing::Test {
protected:
    AppContext app{.title = "Sorvex  Ver.2.0.0.221", .lastRun = {}};
    void TearDown() override {
        ui::HeadlessHooks() = {};
    }
};

class QqGameWindowTest : public QqGameTest {
protected:
    ProbeServices sys;
};

TEST_F(QqGameTest, WithoutTheRegistryValueTheWindowOpensEmptyAndSilent) {
    const std::function<void(test::TestServices&)> registries[] = {
        [](test::TestServices&) {},
        [](test::TestServices& sys) { sys.addRegistryKey(RegistryRoot::CurrentUser, kRegistryKey); },
        // The same value under the other root is not the lobby's.
        [](test::TestServices& sys) {
            sys.setRegistryValue(RegistryRoot::LocalMachine, kRegistryKey, kRegistryValue, kInstall);
        },
    };
    for (std::size_t i = 0; i < std::size(registries); ++i) {
        SCOPED_TRACE("registry " + std::to_string(i));
        test::TestServices sys;
        registries[i](sys);
        QqGameCleaner w(sys, app);
        w.show();
        EXPECT_EQ(w.pathEdit.caption(), "");
        ASSERT_EQ(w.categoryList.count(), 4);
        EXPECT_TRUE(AllTicked(w, false));
        EXPECT_TRUE(sys.messages().empty());
    }
}

TEST_F(QqGameWindowTest, TheWindowCarriesTheLobbysTextsAndHints) {
    Register(sys, kInstall);
    QqGameCleaner w(sys, app);
    w.show();
    EXPECT_EQ(w.caption(), "Sorvex  Ver.2.0.0.221——QQ游戏垃圾文件清理");
    EXPECT_EQ(w.pathEdit.caption(), kInstall);
    EXPECT_EQ(w.pathLabel.caption(), "QQ游戏安装路径    【如果为空，请手动选择其所在路径】：");
    EXPECT_EQ(w.pathEdit.hint(), "如果找不到路径，那么请点击浏览按钮后定位到QQ的安装目录，比如：\r\nD:\\Program Files\\腾讯游戏\\QQGAME\\");
    EXPECT_EQ(w.categoryList.bounds().height, 215);
    EXPECT_EQ(w.megabyteChart.title(), "清理前后文件大小对比柱状图-单位：MB");
    auto* note = static_cast<ui::Label*>(w.find("noteLabel"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->caption(), "此处收集项目极少，我记得曾经有人玩一款什么游戏会生成一大堆日志文件，但我忘记了位置，如果有人收集到更多需要清理的位置可以告诉我，有好处的哟！~");
    EXPECT_EQ(note->bounds(), (ui::Rect{12, 241, 189, 66}));
    EXPECT_EQ(note->parent(), &w.categoryGroup);
    EXPECT_TRUE(note->wordWrap());

    const std::pair<std::string, std::string> items[] = {
        {"QQ秀缓存文件", "其他网友的QQ秀缓存图片，如果经常玩QQ游戏的话，这个项目所清理的文件数量是比较大的。【推荐清理】"},
        {"游戏安装程序", "QQ游戏的安装程序。注意：不是游戏大厅的安装程序哦！【推荐清理】"},
        {"程序日志文件", "QQ游戏大厅程序执行时所写下的日志文件。【推荐清理】"},
        {"其他垃圾文件", "勾选这个选项可以清理无法归类的垃圾文件。【推荐清理】"},
    };
    ASSERT_EQ(w.categoryList.count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.categoryList.items()[static_cast<std::size_t>(i)], items[i].first) << i;
        w.categoryList.userSelect(i);
        EXPECT_EQ(w.descriptionLabel.caption(), items[i].second) << i;
    }
}

TEST_F(QqGameTest, SelectAllAndRecommendedBothTickAllFourWithoutABox) {
    using Presses = std::function<void(QqGameCleaner&)>;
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
        w.categoryList.setChecked(2, true);
        presses(w);
        EXPECT_TRUE(AllTicked(w, true));
        EXPECT_TRUE(sys.messages().empty());
        w.selectNoneButton.click();
        EXPECT_TRUE(AllTicked(w, false));
    }
}

TEST_F(QqGameWindowTest, GoAnsweredNoAsksNothingElseEvenForAnInvalidFolder) {
    LayOut(sys, kInstall);  // present, but not registered
    QqGameCleaner w(sys, app);
    w.show();
    w.selectAllButton.click();
    sys.answerYesNo(MessageAnswer::No);
    w.goButton.click();

    ASSERT_EQ(sys.messages().size(), 1u);
    EXPECT_EQ(sys.messages()[0].text, kConfirmation);
    EXPECT_EQ(sys.messages()[0].caption, "提示");
    EXPECT_EQ(sys.messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(sys.filesAsked.empty());  // not validated
    EXPECT_TRUE(sys.removed().empty());
    EXPECT_TRUE(w.countChart.bars().empty());
    EXPECT_TRUE(w.goButton.enabled());
    EXPECT_TRUE(w.categoryGroup.enabled());
}

TEST_F(QqGameTest, AFolderWithoutQqGameExeDirectlyInsideIsToldAfterTheConfirmation) {
    const std::optional<std::string> registered[] = {
        std::nullopt,                   // nothing registered
        "C:\\Empty",                    // a folder without the lobby
        "C:\\Nested",                   // the lobby one level down
        "C:\\Odd",                      // QQGame.exe is a folder there
        "C:\\Gone",                     // no such folder
        kInstall + "\\QQGame.exe",      // the program, not its folder
        "Program Files\\腾讯游戏\\QQGAME",  // relative: would depend on the working folder
    };
    for (const auto& value : registered) {
        SCOPED_TRACE(value.value_or("(none)"));
        test::TestServices sys;
        LayOut(sys, kInstall);
        sys.makeFolder("C:\\Empty");
        sys.makeFile("C:\\Nested\\Bin\\QQGame.exe");
        sys.makeFolder("C:\\Odd\\QQGame.exe");
        if (value) Register(sys, *value);
        QqGameCleaner w(sys, app);
        w.show();
        w.selectAllButton.click();
        w.goButton.click();

        ASSERT_EQ(sys.messages().size(), 2u);
        EXPECT_EQ(sys.messages()[0].text, kConfirmation);
        EXPECT_EQ(sys.messages()[1].text, kFailure);
        EXPECT_EQ(sys.messages()[1].caption, "提示");
        EXPECT_EQ(sys.messages()[1].buttons, MessageButtons::Ok);
        EXPECT_EQ(w.pathEdit.caption(), value.value_or(""));
        EXPECT_TRUE(sys.removed().empty());
        EXPECT_TRUE(w.countChart.bars().empty());
        EXPECT_TRUE(w.kilobyteChart.bars().empty());
        EXPECT_TRUE(w.goButton.enabled());
        EXPECT_TRUE(w.categoryGroup.enabled());
        EXPECT_EQ(sys.relativePathsSeen(), 0);
    }
}

TEST_F(QqGameWindowTest, GoWithNothingTickedStillMeasuresAndReportsNothingFreed) {
    Register(sys, kInstall);
    LayOut(sys, kInstall);
    sys.makeSparseFile(kInstall + "\\Download\\big.exe", 5000 * 1024);
    QqGameCleaner w(sys, app);
    w.show();
    bool busy = false;
    sys.onPump = [&] { busy = busy || w.busyPanel.visible(); };
    w.goButton.click();

    EXPECT_TRUE(busy);
    ASSERT_EQ(sys.messages().size(), 2u);
    EXPECT_EQ(sys.messages()[1].caption, "清理完毕！");
    EXPECT_EQ(sys.messages()[1].text, ResultText(0, 0, "0"));
    const double files = static_cast<double>(kTree.size() + 1);
    EXPECT_EQ(w.countChart.bars(), (std::vector<ui::ChartBar>{{files, "清理前", 255}, {files, "清理后", 65280}}));
    EXPECT_EQ(w.kilobyteChart.bars(), (std::vector<ui::ChartBar>{{5000, "清理前", 255}, {5000, "清理后", 65280}}));
    EXPECT_EQ(w.megabyteChart.bars(), (std::vector<ui::ChartBar>{{4, "清理前", 255}, {4, "清理后", 65280}}));
    EXPECT_TRUE(sys.removed().empty());
    EXPECT_FALSE(w.busyPanel.visible());
    EXPECT_TRUE(w.goButton.enabled());
}

TEST_F(QqGameTest, EachCategoryEmptiesItsFoldersAndSparesItsOwnKeptNamesOnly) {
    const std::vector<std::vector<int>> tickSets = {{0}, {1}, {2}, {3}, {0, 1, 2, 3}};
    for (const std::vector<int>& ticks : tickSets) {
        const auto ticked = [&](int category) { return std::ranges::find(ticks, category) != ticks.end(); };
        SCOPED_TRACE("ticked " + std::to_string(ticks.front()) + (ticks.size() > 1 ? " and more" : ""));
        test::TestServices sys;
        Register(sys, kInstall);
        LayOut(sys, kInstall);
        QqGameCleaner w(sys, app);
        w.show();
        for (int item : ticks) w.categoryList.setChecked(item, true);
        w.goButton.click();

        int gone = 0;
        for (const Entry& entry : kTree) {
            const bool goes = entry.category != kUntouched && ticked(entry.category) && !entry.spared;
            gone += goes;
            EXPECT_EQ(sys.exists(kInstall + "\\" + entry.path), !goes) << entry.path;
        }
        for (const CategoryFolder& folder : kCategoryFolders)
            EXPECT_EQ(sys.exists(kInstall + "\\" + folder.path), !(folder.removed && ticked(folder.category)))
                << folder.path;
        EXPECT_GT(gone, 0);
        EXPECT_EQ(app.lastRun.filesBefore - app.lastRun.filesAfter, gone);  // the whole installation is measured
        EXPECT_EQ(sys.relativePathsSeen(), 0);
    }
}

TEST_F(QqGameTest, AKeptNameDeepBelowTheQqShowFolderSurvivesWhileItsNeighbourGoes) {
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
    EXPECT_EQ(sys.messages().back().text, ResultText(12, 0, "0"));  // nothing failed: no more to tell
}

TEST_F(QqGameWindowTest, ASweepCutShortByAnErrorReenablesTheWindowAndGoesNoFurther) {
    Register(sys, kInstall);
    LayOut(sys, kInstall);
    QqGameCleaner w(sys, app);
    w.show();
    w.selectAllButton.click();
    sys.onPump = [&] {
        if (!sys.removed().empty()) throw std::runtime_error("cut short");
    };
    w.goButton.click();

    EXPECT_EQ(ui::HeadlessHooks().errors, (std::vector<std::string>{"cut short"}));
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
            if (grown || sys.removed().empty() || c.grownBytes == 0) return;
            grown = true;
            sys.makeSparseFile(kInstall + "\\Res\\grown.dat", c.grownBytes);
        };
        w.goButton.click();
        EXPECT_EQ(sys.messages().back().text, c.result);
    }
}

TEST_F(QqGameWindowTest, AFolderEndingInABackslashIsValidatedAndSweptAsItIs) {
    Register(sys, "C:\\QQGAME\\");
    LayOut(sys, "C:\\QQGAME");
    QqGameCleaner w(sys, app);
    w.show();
    w.selectAllButton.click();
    w.goButton.click();

    ASSERT_EQ(sys.messages().size(), 2u);  // the confirmation, the result
    EXPECT_EQ(sys.messages()[1].caption, "清理完毕！");
    ASSERT_FALSE(sys.filesAsked.empty());
    EXPECT_EQ(sys.filesAsked[0], "C:\\QQGAME\\\\QQGame.exe");
    EXPECT_EQ(w.pathEdit.caption(), "C:\\QQGAME\\");
    EXPECT_FALSE(sys.exists("C:\\QQGAME\\Download"));
    EXPECT_FALSE(sys.exists("C:\\QQGAME\\config\\Log\\lobby1.log"));
    ASSERT_FALSE(sys.removed().empty());
    for (const std::string& path : sys.removed()) EXPECT_EQ(path.find("\\\\"), path.npos) << path;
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
        EXPECT_EQ(sys.folderBrowses()[0].preselect, kInstall);
        EXPECT_EQ(sys.folderBrowses()[0].owner, &w);
        EXPECT_EQ(w.pathEdit.caption(), "C:\\Games\\QQGame");
        w.categoryList.setChecked(1, true);
        w.goButton.click();
        EXPECT_FALSE(sys.exists("C:\\Games\\QQGame\\Download"));
        EXPECT_TRUE(sys.exists(kInstall + "\\Download"));
    }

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
            if (!pressed && !removed.empty() && removed.back().find(c.reached) != std::string::npos) {
                pressed = true;
                w.selectNoneButton.click();
            }
        };
        w.goButton.click();
        ASSERT_TRUE(pressed);
        for (const std::string& path : c.gone) EXPECT_FALSE(sys.exists(kInstall + "\\" + path)) << path;
        for (const std::string& path : c.kept) EXPECT_TRUE(sys.exists(kInstall + "\\" + path)) << path;
    }
}

}  // namespace
}  // namespace sorvex
