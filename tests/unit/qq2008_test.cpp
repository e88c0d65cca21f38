// The QQ2008 cleaner on an installation laid out on the test disk: what each category empties,
// the order the sweep goes in, ticks changed during a run, the validation and the opening state.

#include "app/ChooserWindow.h"
#include "cleaners/Qq2008Cleaner.h"
#include "cleanup/FolderTools.h"
#include "fakes/TestServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sorvex {
namespace {

constexpr char kRegistryKey[] = "SOFTWARE\\TENCENT\\QQ";
const std::string kInstall = "C:\\Program Files\\Tencent\\QQ2008";

const std::vector<std::string> kAccounts = {"12345", "1234567890"};
// Digit-like folders that are not accounts: too short, too long, not all digits.
const std::vector<std::string> kDecoys = {"1234", "12345678901", "12a45"};

const std::vector<std::string> kSharedFolders = {
    "QQFileCache", "ad",        "Cache",         "QQTemp", "QRingFiles", "QQMagicFace", "MagicFace",
    "FlashShow",   "FlashShow2", "QQUpdateQzone", "PaiPai", "PetShow",    "LoginLogo",
};
const std::vector<std::string> kAccountFolders = {
    "CacheFolder", "HostAlertData2", "CustomFaceRecv", "FlashScene", "QQSpaceFile",
    "QQPhoto",     "Temp",           "SCreen",         "UserHead",   "image",
};

// What one category does. A leading "A\" stands for every account folder.
struct CategoryCase {
    int index;
    std::vector<std::string> emptied;
    std::vector<std::string> removed;
    std::vector<std::string> deletedFiles;
};

const std::vector<CategoryCase> kCategories = {
    {0, {"QQFileCache", "A\\CacheFolder"}, {}, {}},
    {1, {"ad"}, {}, {}},
    {2, {"Cache", "QQTemp"}, {}, {}},
    {3, {"QRingFiles"}, {}, {}},
    {4, {"A\\HostAlertData2"}, {}, {}},
    {5, {"A\\CustomFaceRecv"}, {}, {}},
    {6, {"A\\FlashScene"}, {}, {}},
    {7, {"PaiPai"}, {}, {}},
    {8, {"LoginLogo"}, {}, {}},
    {9, {"QQMagicFace", "MagicFace"}, {}, {}},
    {10, {"FlashShow", "FlashShow2"}, {}, {}},
    {11, {"A\\QQSpaceFile"}, {}, {}},
    {12, {"A\\QQPhoto"}, {}, {}},
    {13, {"A\\Temp"}, {"A\\SCreen"}, {}},
    {14, {"A\\UserHead"}, {}, {}},
    {15, {"QQUpdateQzone"}, {}, {}},
    {16, {"PetShow"}, {}, {}},
    {17, {"A\\image"}, {}, {}},
    {18, {}, {}, {"QQ.tlg", "QQlog.txl"}},
};

const std::vector<int> kSweepOrder = {0, 1, 2, 3, 9, 10, 6, 11, 12, 4, 5, 13, 14, 15, 7, 16, 8, 17, 18};

const std::string kFailure =
    "所选择的目录下必须有QQ.exe程序，请先选择一个有效的QQ2008程序所在的路径！\r\n"
    "比如：D:\\Program Files\\Tencent\\QQ2008\\";

bool Under(const std::string& path, const std::string& folder) { return path.starts_with(folder + "\\"); }

// The relative paths a case names, with "A\" spelled out for each account.
std::vector<std::string> Expand(const std::vector<std::string>& paths) {
    std::vector<std::string> expanded;
    for (const std::string& path : paths) {
        if (!path.starts_with("A\\")) {
            expanded.push_back(path);
            continue;
        }
        for (const std::string& account : kAccounts) expanded.push_back(account + path.substr(1));
    }
    return expanded;
}

// An installation with a file and a nested folder in every category folder, of the shared kind
// directly in it and of the per-account kind in the accounts and in the decoys alike, and files no
// category names beside them. Returns every file, relative to the folder.
std::vector<std::string> LayOut(test::TestServices& sys, const std::string& folder) {
    std::vector<std::string> files = {"QQ.exe",    "QQ.tlg",       "QQlog.txl",
                                      "QQlog.txt", "Misc\\QQ.tlg", "LoginLogo\\LogoInfo.dat"};
    for (const std::string& name : kSharedFolders) {
        files.push_back(name + "\\junk.dat");
        files.push_back(name + "\\sub\\deep.dat");
    }
    std::vector<std::string> owners = kAccounts;
    owners.insert(owners.end(), kDecoys.begin(), kDecoys.end());
    for (const std::string& owner : owners) {
        files.push_back(owner + "\\Msg.db");
        files.push_back(owner + "\\CustomFace\\face.gif");
        for (const std::string& name : kAccountFolders) {
            files.push_back(owner + "\\" + name + "\\junk.dat");
            files.push_back(owner + "\\" + name + "\\sub\\deep.dat");
        }
    }
    for (const std::string& file : files) sys.makeFile(folder + "\\" + file);
    return files;
}

void Register(test::TestServices& sys, std::string_view folder) {
    sys.setRegistryValue(RegistryRoot::LocalMachine, kRegistryKey, "Install", folder);
}

// The category of a removed path below the installation folder, from the folder it lies in.
std::optional<int> CategoryOf(const std::string& removed) {
    const std::string relative = removed.substr(kInstall.size() + 1);
    for (const CategoryCase& c : kCategories) {
        for (const auto* list : {&c.emptied, &c.removed, &c.deletedFiles})
            for (const std::string& path : Expand(*list))
                if (relative == path || Under(relative, path)) return c.index;
    }
    return std::nullopt;
}

class Qq2008Test : public ::testing::Test {
protected:
    AppContext app{.title = "Sorvex  Ver.2.0.0.221", .lastRun = {}};
    void TearDown() override {
        ui::HeadlessHooks() = {};
    }
};

// One installation for the whole test.
class Qq2008WindowTest : public Qq2008Test {
protected:
    test::TestServices sys;
};

TEST_F(Qq2008Test, EachCategoryEmptiesItsFoldersAndNothingElse) {
    for (const CategoryCase& c : kCategories) {
        SCOPED_TRACE("category " + std::to_string(c.index));
        test::TestServices sys;  // a fresh installation for every category
        Register(sys, kInstall);
        const std::vector<std::string> files = LayOut(sys, kInstall);
        Qq2008Cleaner w(sys, app);
        w.show();
        w.selectNoneButton.click();
        w.categoryList.setChecked(c.index, true);
        w.goButton.click();

        const std::vector<std::string> emptied = Expand(c.emptied);
        const std::vector<std::string> removed = Expand(c.removed);
        const std::vector<std::string> deleted = Expand(c.deletedFiles);
        int gone = 0;
        for (const std::string& file : files) {
            const bool goes = file != "LoginLogo\\LogoInfo.dat" &&
                              (std::ranges::any_of(emptied, [&](const auto& f) { return Under(file, f); }) ||
                               std::ranges::any_of(removed, [&](const auto& f) { return Under(file, f); }) ||
                               std::ranges::find(deleted, file) != deleted.end());
            gone += goes;
            EXPECT_EQ(sys.exists(kInstall + "\\" + file), !goes) << file;
        }
        for (const std::string& folder : emptied) {
            EXPECT_TRUE(sys.exists(kInstall + "\\" + folder)) << folder;
            EXPECT_FALSE(sys.exists(kInstall + "\\" + folder + "\\sub")) << folder;
        }
        for (const std::string& folder : removed) EXPECT_FALSE(sys.exists(kInstall + "\\" + folder)) << folder;
        // The whole installation is measured, account folders included.
        EXPECT_EQ(app.lastRun.filesBefore - app.lastRun.filesAfter, gone);
        EXPECT_GT(gone, 0);
        EXPECT_EQ(sys.relativePathsSeen(), 0);
    }
}

TEST_F(Qq2008WindowTest, TheSweepGoesInItsFixedOrderAndFinishesOneAccountBeforeTheNext) {
    Register(sys, kInstall);
    LayOut(sys, kInstall);
    Qq2008Cleaner w(sys, app);
    w.show();
    w.selectAllButton.click();
    w.goButton.click();

    std::vector<int> order;
    std::vector<std::pair<std::string, std::string>> screenshots;  // category 13: account, folder
    for (const std::string& path : sys.removed()) {
        const std::optional<int> category = CategoryOf(path);
        ASSERT_TRUE(category) << path;
        if (order.empty() || order.back() != *category) order.push_back(*category);
        if (*category != 13) continue;
        const std::string relative = path.substr(kInstall.size() + 1);
        const std::string account = relative.substr(0, relative.find('\\'));
        const std::string rest = relative.substr(account.size() + 1);
        const std::string folder = rest.substr(0, rest.find('\\'));
        if (screenshots.empty() || screenshots.back() != std::pair(account, folder))
            screenshots.emplace_back(account, folder);
    }
    EXPECT_EQ(order, kSweepOrder);
    ASSERT_EQ(screenshots.size(), 4u);
    EXPECT_EQ(screenshots[0], std::pair(screenshots[0].first, std::string("Temp")));
    EXPECT_EQ(screenshots[1], std::pair(screenshots[0].first, std::string("SCreen")));
    EXPECT_EQ(screenshots[2], std::pair(screenshots[2].first, std::string("Temp")));
    EXPECT_EQ(screenshots[3], std::pair(screenshots[2].first, std::string("SCreen")));
    EXPECT_NE(screenshots[0].first, screenshots[2].first);
}

TEST_F(Qq2008WindowTest, ATickRemovedDuringTheRunSkipsTheCategoriesNotYetReached) {
    Register(sys, kInstall);
    LayOut(sys, kInstall);
    Qq2008Cleaner w(sys, app);
    w.show();
    bool pressed = false;
    sys.onPump = [&] {
        const auto& removed = sys.removed();
        if (!pressed && std::ranges::any_of(removed, [](const auto& p) { return p.find("\\QQMagicFace\\") != p.npos; })) {
            pressed = true;
            w.selectNoneButton.click();  // stays usable while the run goes on
        }
    };
    w.goButton.click();

    ASSERT_TRUE(pressed);
    for (int i = 0; i < w.categoryList.count(); ++i) EXPECT_FALSE(w.categoryList.checked(i)) << i;
    // Reached before the press, or under way when it came.
    for (const char* gone : {"QQFileCache\\junk.dat", "QRingFiles\\junk.dat", "MagicFace\\junk.dat"})
        EXPECT_FALSE(sys.exists(kInstall + "\\" + gone)) << gone;
    // Later in the sweep, whatever their place in the list.
    for (const char* kept : {"FlashShow\\junk.dat", "12345\\FlashScene\\junk.dat", "12345\\HostAlertData2\\junk.dat",
                             "LoginLogo\\junk.dat", "QQ.tlg"})
        EXPECT_TRUE(sys.exists(kInstall + "\\" + kept)) << kept;
}

TEST_F(Qq2008WindowTest, ARegisteredFolderWithATrailingBackslashIsSweptWithoutDoubledSeparators) {
    Register(sys, "C:\\QQ2008\\");
    LayOut(sys, "C:\\QQ2008");
    Qq2008Cleaner w(sys, app);
    w.show();
    w.selectAllButton.click();
    w.goButton.click();

    ASSERT_EQ(sys.messages().size(), 3u);  // the warning, the confirmation, the result
    EXPECT_EQ(sys.messages()[2].caption, "清理完毕！");
    EXPECT_FALSE(sys.exists("C:\\QQ2008\\QQ.tlg"));
    ASSERT_FALSE(sys.removed().empty());
    for (const std::string& path : sys.removed()) EXPECT_EQ(path.find("\\\\"), path.npos) << path;
    EXPECT_TRUE(std::ranges::find(sys.removed(), "C:\\QQ2008\\QQlog.txl") != sys.removed().end());
}

// An account folder that is a link is no account: what it points at keeps every file.
TEST_F(Qq2008Test, AnAccountFolderThatIsALinkIsNotSwept) {
    test::TestServices sys;
    Register(sys, kInstall);
    sys.makeFile(kInstall + "\\QQ.exe");
    sys.makeFile(kInstall + "\\12345\\CacheFolder\\junk.dat");
    sys.makeFile("D:\\Elsewhere\\CacheFolder\\photo.jpg", "sentinel");
    sys.makeFolderLink(kInstall + "\\67890", "D:\\Elsewhere");
    Qq2008Cleaner w(sys, app);
    w.show();
    w.selectNoneButton.click();
    w.categoryList.setChecked(0, true);
    w.goButton.click();
    EXPECT_FALSE(sys.exists(kInstall + "\\12345\\CacheFolder\\junk.dat"));
    EXPECT_EQ(sys.readFile("D:\\Elsewhere\\CacheFolder\\photo.jpg"), "sentinel");
    EXPECT_EQ(sys.messages().back().text, ResultText(1, 0, "0"));
}

TEST_F(Qq2008WindowTest, ARunReportsMegabytesInHundredths) {
    Register(sys, kInstall);
    LayOut(sys, kInstall);
    sys.makeSparseFile(kInstall + "\\1234567890\\CacheFolder\\big.dat", 1500 * 1024);
    Qq2008Cleaner w(sys, app);
    w.show();
    w.selectNoneButton.click();
    w.categoryList.setChecked(0, true);
    w.goButton.click();

    // QQFileCache's two files and three in each account's CacheFolder, the large one among them.
    EXPECT_EQ(sys.messages().back().text, ResultText(7, 1500, "1.46"));
    EXPECT_EQ(w.megabyteChart.bars().size(), 2u);
}

TEST_F(Qq2008Test, AFolderWithoutQqExeDirectlyInsideFailsValidationAndTouchesNothing) {
    const std::optional<std::string> registered[] = {
        std::nullopt,              // nothing registered
        "C:\\QQ2009",              // holds Bin\QQ.exe only
        "C:\\Gone",                // no such folder
        kInstall + "\\QQ.exe",     // the program, not its folder
    };
    for (const auto& value : registered) {
        SCOPED_TRACE(value.value_or("(none)"));
        test::TestServices sys;
        LayOut(sys, kInstall);
        sys.makeFile("C:\\QQ2009\\Bin\\QQ.exe");
        sys.makeFile("C:\\QQ2009\\QQFileCache\\junk.dat");
        if (value) Register(sys, *value);
        Qq2008Cleaner w(sys, app);
        w.show();
        w.goButton.click();

        ASSERT_EQ(sys.messages().size(), 1u);  // no confirmation
        EXPECT_EQ(sys.messages()[0].text, kFailure);
        EXPECT_EQ(sys.messages()[0].caption, "提示");
        EXPECT_EQ(sys.messages()[0].buttons, MessageButtons::Ok);
        EXPECT_TRUE(sys.removed().empty());
        EXPECT_TRUE(w.countChart.bars().empty());
        EXPECT_TRUE(w.kilobyteChart.bars().empty());
        EXPECT_TRUE(w.goButton.enabled());
    }
}

TEST_F(Qq2008WindowTest, ANewWindowShowsTheRegisteredFolderAsItIsAndTicksTheRecommendedSet) {
    Register(sys, kInstall + " ");
    sys.setString(kBrowsePromptString, "string 65287");
    Qq2008Cleaner w(sys, app);
    w.show();

    EXPECT_EQ(w.caption(), "Sorvex  Ver.2.0.0.221——QQ2008垃圾文件清理");
    EXPECT_EQ(w.pathEdit.caption(), kInstall + " ");
    EXPECT_EQ(w.installFolder(), kInstall + " ");
    ASSERT_EQ(w.categoryList.count(), 19);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(w.categoryList.checked(i), i != 5 && i != 11 && i != 14 && i != 17) << i;
    EXPECT_EQ(w.categoryList.items()[16], "QQ宠物炫临时文件");
    w.categoryList.userSelect(16);
    EXPECT_EQ(w.descriptionLabel.caption(), "好友发送过来的QQ宠物炫的缓存文件。【推荐清理】");

    EXPECT_EQ(w.pathLabel.caption(), "QQ2008安装路径    【如果为空，请手动选择其所在路径】：");
    EXPECT_EQ(w.pathEdit.hint(), "如果找不到路径，那么请点击浏览按钮后定位到QQ的安装目录，比如：\r\nD:\\Program Files\\Tencent\\QQ2008\\");
    EXPECT_EQ(w.categoryList.bounds().height, 285);
    EXPECT_EQ(w.find("noteLabel"), nullptr);
    EXPECT_EQ(w.megabyteChart.title(), "清理前后文件数量对比柱状图-单位：MB");

    w.browseButton.click();
    ASSERT_EQ(sys.folderBrowses().size(), 1u);
    EXPECT_EQ(sys.folderBrowses()[0].prompt, "string 65287");
    w.selectAllButton.click();
    ASSERT_EQ(sys.messages().size(), 1u);  // Select-all warns first
    EXPECT_TRUE(w.categoryList.checked(17));
}

TEST_F(Qq2008WindowTest, WithoutARegistryValueTheFolderIsEmpty) {
    sys.addRegistryKey(RegistryRoot::LocalMachine, kRegistryKey);
    Qq2008Cleaner w(sys, app);
    EXPECT_EQ(w.installFolder(), "");
    EXPECT_EQ(w.pathEdit.caption(), "");
}

}  // namespace
}  // namespace sorvex
