// What only the QQ2009 cleaner does, on a machine laid out on the test disk: where the user-data
// folder is found, which folders a run measures, the order and keep rule of its sweep, QQ Music's
// cache, and that nothing is looked up below the working folder when APPDATA or a documents
// folder is missing. What it shares with the other checklist products is in
// checklist_products_test.cpp.

#include "app/ChooserWindow.h"
#include "cleaners/Qq2009Cleaner.h"
#include "base/PathText.h"
#include "fakes/IniReader.h"
#include "fakes/TestServices.h"
#include "qq2009_installation.h"
#include "window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvex {
namespace {

using namespace test::qq2009;

const std::string kInstallUsers = kInstall + "\\Users\\";
const std::string kTencentFiles = kPersonal + "\\Tencent Files\\";
// What userDataFolder held before a resolution that leaves it alone.
const std::string kEarlier = "E:\\Earlier\\";

const std::string kUserDataFailure = "获取用户数据目录失败，请尝试重新覆盖安装QQ2009！";
const std::string kUserDataFailureCaption = "无法进行清理";

// A machine with QQ2009 registered, APPDATA and the documents folders set, and UserDataInfo.ini
// naming D:\QQData, which exists. It notes the INI reads and the registry keys opened.
class Machine : public test::TestServices {
public:
    // Without `commonDocuments` its key holds no such value.
    explicit Machine(const std::optional<std::string>& commonDocuments = kCommonDocuments,
                     std::string_view personal = kPersonal) {
        Register(*this, kInstall);
        makeFile(kInstall + "\\Bin\\QQ.exe");
        SetUpMachine(*this, commonDocuments, personal);
    }

    int iniReads = 0;
    std::vector<std::string> keysOpened;

    int iniInteger(std::string_view file, std::string_view section, std::string_view key, int fallback) override {
        ++iniReads;
        return TestServices::iniInteger(file, section, key, fallback);
    }
    std::string iniText(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view fallback) override {
        ++iniReads;
        return TestServices::iniText(file, section, key, fallback);
    }
    std::unique_ptr<RegistryKey> openRegistryKey(RegistryRoot root, std::string_view path) override {
        keysOpened.emplace_back(path);
        return TestServices::openRegistryKey(root, path);
    }
    bool opened(std::string_view key) const { return std::ranges::find(keysOpened, key) != keysOpened.end(); }
};

using Qq2009Test = test::WindowTest;

class Qq2009WindowTest : public Qq2009Test {
protected:
    Machine sys;
};

// ---- the user-data folder ----------------------------------------------------------------------

struct UserDataCase {
    const char* name;
    std::optional<std::string> commonDocuments;  // nothing: the value is missing
    std::string personal;
    std::optional<std::string> ini;  // nothing: no file
    std::vector<std::string> folders;
    std::string expected;
    bool readsIni = true;
};

TEST_F(Qq2009Test, TheUserDataFolderIsResolvedByTheTypeUserDataInfoIniGives) {
    const std::string gone = "D:\\Gone";
    const std::string save = "UserDataSavePathType=2\r\nUserDataSavePath=";
    const UserDataCase cases[] = {
        {"no INI file: type 0", kCommonDocuments, kPersonal, std::nullopt, {}, kInstallUsers},
        {"type 0 without the folder", kCommonDocuments, kPersonal, Ini("UserDataSavePathType=0"), {kTencentFiles},
         kInstallUsers},
        {"a type that is no number", kCommonDocuments, kPersonal, Ini("UserDataSavePathType=abc"), {kTencentFiles},
         kInstallUsers},
        {"no section UserDataSet", kCommonDocuments, kPersonal, "[Other]\r\nUserDataSavePathType=1",
         {kTencentFiles}, kInstallUsers},
        {"type 1 with Tencent Files", kCommonDocuments, kPersonal, Ini("UserDataSavePathType=1"),
         {kTencentFiles, kInstallUsers}, kTencentFiles},
        {"type 1 without Tencent Files", kCommonDocuments, kPersonal, Ini("UserDataSavePathType=1"),
         {kInstallUsers}, kInstallUsers},
        {"type 1 with neither", kCommonDocuments, kPersonal, Ini("UserDataSavePathType=1"), {}, kEarlier},
        {"type 1, blank Personal", kCommonDocuments, " ", Ini("UserDataSavePathType=1"), {kInstallUsers},
         kInstallUsers},
        {"type 1, blank Personal, no install users", kCommonDocuments, "", Ini("UserDataSavePathType=1"), {},
         kEarlier},
        {"type 2, an existing folder", kCommonDocuments, kPersonal, Ini(save + kUserData), {kUserData, kInstallUsers},
         kUserData + "\\"},
        {"type 2, a missing folder", kCommonDocuments, kPersonal, Ini(save + gone), {kInstallUsers}, kInstallUsers},
        {"type 2, a missing folder, no install users", kCommonDocuments, kPersonal, Ini(save + gone), {},
         gone + "\\"},
        {"type 2, no folder named, no install users", kCommonDocuments, kPersonal, Ini(save), {}, ""},
        {"type 2, a relative folder", kCommonDocuments, kPersonal, Ini(save + "QQData"), {kInstallUsers},
         kInstallUsers},
        {"type 3", kCommonDocuments, kPersonal, Ini("UserDataSavePathType=3"), {kTencentFiles, kInstallUsers},
         kEarlier},
        {"blank Common Documents", " \t", kPersonal, Ini("UserDataSavePathType=0"), {kInstallUsers}, kEarlier, false},
        {"no Common Documents", std::nullopt, kPersonal, Ini("UserDataSavePathType=0"), {kInstallUsers}, kEarlier,
         false},
        {"relative Common Documents", "Documents", kPersonal, Ini("UserDataSavePathType=0"), {kInstallUsers},
         kEarlier, false},
    };
    for (const UserDataCase& c : cases) {
        SCOPED_TRACE(c.name);
        Machine sys(c.commonDocuments, c.personal);
        // Where the INI file lies when the documents folder is the usual one, read or not.
        if (c.ini) {
            sys.makeFile(kIni, *c.ini);
        } else {
            sys.erase(kIni);
        }
        for (const std::string& folder : c.folders) sys.makeFolder(folder);
        Qq2009Cleaner w(sys, app);
        w.show();
        w.userDataFolder = kEarlier;
        sys.keysOpened.clear();
        w.findUserDataFolder();

        EXPECT_EQ(w.userDataFolder, c.expected);
        EXPECT_EQ(sys.iniReads > 0, c.readsIni);
        // Both documents folders are read every time, the all-users one first.
        EXPECT_EQ(sys.keysOpened, (std::vector<std::string>{kMachineShellFolders, kUserShellFolders}));
        EXPECT_EQ(sys.relativePathsSeen(), 0);
    }
}

// The validation itself is in checklist_products_test.cpp: a folder it refuses leaves the
// user-data settings unread.
TEST_F(Qq2009Test, AFolderThatFailsValidationLeavesTheUserDataSettingsUnread) {
    for (const test::InvalidRegistration& invalid : Product().invalidRegistrations) {
        SCOPED_TRACE(invalid.name);
        Machine sys;
        invalid.registration(sys);
        sys.makeFile(kAppData + "\\Tencent\\Logs\\qq.log");
        Qq2009Cleaner w(sys, app);
        w.show();
        w.goButton.click();

        ASSERT_EQ(sys.messages().size(), 1u);  // no confirmation
        EXPECT_EQ(sys.messages()[0].text, kValidationFailure);
        EXPECT_EQ(sys.iniReads, 0);
        EXPECT_EQ(w.userDataFolder, "");
        EXPECT_TRUE(sys.removed().empty());
    }
}

TEST_F(Qq2009WindowTest, AnsweringNoLeavesTheUserDataFolderUnresolved) {
    Qq2009Cleaner w(sys, app);
    w.show();
    sys.answerYesNo(MessageAnswer::No);
    w.goButton.click();
    ASSERT_EQ(sys.messages().size(), 1u);
    EXPECT_EQ(sys.messages()[0].text, "根据垃圾文件数量的不同以及计算机性能差异，清理时间可能需要1-20秒不等，\r\n清理期间没有任何提示，请耐心等待程序提示清理结果，您是否继续进行清理？");
    EXPECT_EQ(sys.iniReads, 0);
    EXPECT_EQ(w.userDataFolder, "");
    EXPECT_TRUE(w.countChart.bars().empty());
}

TEST_F(Qq2009Test, WithoutAnExistingUserDataFolderTheApplicationBoxStopsTheRun) {
    struct Case {
        const char* name;
        std::string ini;
        std::string userDataPath;
    };
    const Case cases[] = {
        {"type 1 with neither folder", Ini("UserDataSavePathType=1"), ""},
        {"type 0 without the install users", Ini("UserDataSavePathType=0"), kInstallUsers},
        {"type 2 naming nothing", Ini("UserDataSavePathType=2\r\nUserDataSavePath="), ""},
        {"type 3 at the first Go", Ini("UserDataSavePathType=3"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine sys;
        sys.makeFile(kIni, c.ini);
        sys.makeFile(kAppData + "\\Tencent\\Logs\\qq.log");
        Qq2009Cleaner w(sys, app);
        w.show();
        w.goButton.click();

        ASSERT_EQ(sys.messages().size(), 2u);  // the confirmation, then the application box
        EXPECT_EQ(sys.messages()[1].owner, WindowOwner());
        EXPECT_EQ(sys.messages()[1].text, kUserDataFailure);
        EXPECT_EQ(sys.messages()[1].caption, kUserDataFailureCaption);
        EXPECT_EQ(w.userDataFolder, c.userDataPath);
        EXPECT_TRUE(sys.removed().empty());
        EXPECT_TRUE(w.countChart.bars().empty());
        EXPECT_EQ(test::StillBusy(w), std::vector<std::string>{});
    }
}

TEST_F(Qq2009WindowTest, ALaterGoThatResolvesNothingUsesTheFolderResolvedBefore) {
    Qq2009Cleaner w(sys, app);
    w.show();
    w.goButton.click();
    ASSERT_EQ(w.userDataFolder, kUserData + "\\");
    sys.makeFile(kIni, Ini("UserDataSavePathType=3"));
    const std::string wink = kUserData + "\\All Users\\QQ\\Misc\\com.tencent.winks\\Winks\\a.swf";
    sys.makeFile(wink);
    w.goButton.click();

    ASSERT_EQ(sys.messages().size(), 4u);
    EXPECT_EQ(sys.messages()[3].caption, "清理完毕！");
    EXPECT_EQ(w.userDataFolder, kUserData + "\\");
    EXPECT_FALSE(sys.exists(wink));
}

// ---- the measured scope --------------------------------------------------------------------------

TEST_F(Qq2009Test, TheUserDataFolderIsMeasuredUnlessItLiesWithinTheInstallationFolder) {
    struct Case {
        const char* name;
        std::string install;
        std::string userData;  // named by type 2
        std::int32_t files;    // the install folder's QQ.exe included
        std::int64_t kilobytes;
    };
    const Case cases[] = {
        // 1,536 bytes in each of three folders: 1 KB each, not 4 KB together.
        {"elsewhere: three folders", kInstall, kUserData, 4, 3},
        {"inside the installation: two folders", kInstall, kInstall + "\\Users", 4, 4},
        // Within means below it on folder boundaries: C:\RelQQ2009数据 lies beside C:\RelQQ2009.
        {"a name that starts like it: three folders", "C:\\RelQQ2009", "C:\\RelQQ2009数据", 4, 3},
        {"a name that starts like it with a backslash: three folders", "C:\\QQ\\", "C:\\QQData", 4, 3},
        // Letter case does not matter to Windows: the other spelling names a folder inside.
        {"inside, in other letter case: two folders", "C:\\QQ2009", "c:\\qq2009\\Users", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine sys;
        sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\QQ2009", "Install", c.install);
        sys.makeFile(c.install + "\\Bin\\QQ.exe");
        sys.makeFile(kIni, Ini("UserDataSavePathType=2\r\nUserDataSavePath=" + c.userData));
        for (const std::string& folder : {c.install, kAppData + "\\Tencent", c.userData})
            sys.makeFile(folder + "\\a.dat", std::string(1536, 'x'));
        Qq2009Cleaner w(sys, app);
        w.show();
        w.selectNoneButton.click();
        bool countBarAlone = false;
        sys.onPump = [&] { countBarAlone = countBarAlone || w.countChart.bars().size() != w.kilobyteChart.bars().size(); };
        const std::optional<RunTotals> run = w.go();

        ASSERT_TRUE(run.has_value());
        EXPECT_EQ(run->filesBefore, c.files);
        EXPECT_EQ(run->filesAfter, c.files);
        EXPECT_EQ(run->kilobytesBefore, c.kilobytes);
        EXPECT_EQ(run->kilobytesAfter, c.kilobytes);
        EXPECT_EQ(w.megabyteChart.bars(), (std::vector<ui::ChartBar>{{0, "清理前", 255}, {0, "清理后", 65280}}));
        EXPECT_FALSE(countBarAlone);  // each phase's three bars come together, from one walk
        EXPECT_EQ(sys.messages().back().text, ResultText(0, 0, "0"));
    }
}

// ---- the categories --------------------------------------------------------------------------

// What each item empties is in checklist_products_test.cpp; only item 8 reads where QQ Music
// keeps its cache, and only when ticked.
TEST_F(Qq2009Test, OnlyATickedItem8ReadsWhereQqMusicKeepsItsCache) {
    for (int item = 0; item < static_cast<int>(kEmptied.size()); ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        Machine sys;
        LayOut(sys);
        Qq2009Cleaner w(sys, app);
        w.show();
        w.selectNoneButton.click();
        w.categoryList.setChecked(item, true);
        w.goButton.click();
        EXPECT_EQ(sys.opened(kMusicKey), item == 8);
    }
}

TEST_F(Qq2009WindowTest, WithEveryItemTickedTheSweepGoesInChecklistOrderAndOnlyItem4SparesLoginLogoDat) {
    const std::vector<std::string> files = LayOut(sys);
    Qq2009Cleaner w(sys, app);
    w.show();
    w.selectAllButton.click();
    w.goButton.click();

    for (const std::string& file : files) {
        const std::optional<int> item = ItemOf(file);
        EXPECT_EQ(sys.exists(file), !item || SparedByItem4(file, *item)) << file;
    }
    std::vector<int> order;
    for (const std::string& path : sys.removed()) {
        const std::optional<int> item = ItemOf(path);
        ASSERT_TRUE(item) << path;
        if (order.empty() || order.back() != *item) order.push_back(*item);
    }
    // Every category once, going down the list as the user sees it.
    EXPECT_EQ(static_cast<int>(order.size()), w.categoryList.count());
    EXPECT_TRUE(std::ranges::adjacent_find(order, std::greater_equal<>()) == order.end());
}

TEST_F(Qq2009Test, ABlankOrMissingQqMusicValueSweepsNothingForItem8) {
    struct Case {
        const char* name;
        std::optional<std::string> value;  // nothing: the key is missing
    };
    const Case cases[] = {{"no key", std::nullopt}, {"empty", ""}, {"blank", " \t "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine sys;
        sys.makeFile(kMusicCache + "\\song.tmp");
        if (c.value) sys.setRegistryValue(RegistryRoot::LocalMachine, kMusicKey, "SaveCachePath", *c.value);
        Qq2009Cleaner w(sys, app);
        w.show();
        w.selectNoneButton.click();
        w.categoryList.setChecked(8, true);
        w.goButton.click();

        EXPECT_EQ(sys.messages().back().caption, "清理完毕！");
        EXPECT_TRUE(sys.opened(kMusicKey));
        EXPECT_TRUE(sys.removed().empty());
        EXPECT_EQ(sys.relativePathsSeen(), 0);
    }
}

// A QQ Music cache set to a drive root, a category folder that is a link and an account folder
// that is a link are all left alone, and the result box says what was skipped.
TEST_F(Qq2009Test, UnsafeFoldersAreSkippedAndTheResultBoxSaysHowMany) {
    struct Case {
        const char* name;
        int item;
        std::function<void(Machine&)> lay;
        int skipped;
    };
    // Behind the links and beside the drive root: none may be touched.
    const char* const kSentinels[] = {"E:\\Outside\\Image\\photo.jpg", "E:\\Outside\\QQ\\WinTemp\\t.tmp",
                                      "E:\\Outside\\Misc\\com.tencent.advertisement\\ad.gif",
                                      "E:\\Outside\\log.txt", "C:\\sentinel.txt"};
    const Case cases[] = {
        {"a QQ Music cache set to C:\\", 8,
         [](Machine& s) { s.setRegistryValue(RegistryRoot::LocalMachine, kMusicKey, "SaveCachePath", "C:\\"); }, 1},
        {"a category folder that is a link", 3,
         [](Machine& s) { s.makeFolderLink(kAppData + "\\Tencent\\Logs", "E:\\Outside"); }, 1},
        {"a folder on the way that is a link", 0,
         [](Machine& s) { s.makeFolderLink(kAppData + "\\Tencent\\QQ", "E:\\Outside"); }, 1},
        {"an account folder that is a link", 5,
         [](Machine& s) { s.makeFolderLink(kUserData + "\\12345", "E:\\Outside"); }, 0},
        {"an account folder in the application data that is a link", 11,
         [](Machine& s) {
             s.makeFolder(kUserData + "\\12345");
             s.makeFolderLink(kAppData + "\\Tencent\\Users\\12345", "E:\\Outside");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine sys;
        for (const char* file : kSentinels) sys.makeFile(file, "sentinel");
        c.lay(sys);
        Qq2009Cleaner w(sys, app);
        w.show();
        w.selectNoneButton.click();
        w.categoryList.setChecked(c.item, true);
        w.goButton.click();

        for (const char* file : kSentinels) EXPECT_EQ(sys.readFile(file), "sentinel") << file;
        EXPECT_TRUE(sys.removed().empty());
        const std::string result = ResultText(0, 0, "0");
        EXPECT_EQ(sys.messages().back().text,
                  c.skipped == 0 ? result
                                 : result + "\r\n跳过了 " + std::to_string(c.skipped) + " 个不安全的文件夹。");
    }
}

TEST_F(Qq2009Test, WithoutAnAbsoluteAppDataNothingIsSweptOrMeasuredBelowTheWorkingFolder) {
    for (const std::string value : {"", "  ", "Roaming"}) {
        SCOPED_TRACE("APPDATA=" + value);
        Machine sys;
        const std::vector<std::string> files = LayOut(sys);
        sys.setEnvironment("APPDATA", value);  // empty reads as unset
        Qq2009Cleaner w(sys, app);
        w.show();
        w.selectAllButton.click();
        const std::optional<RunTotals> run = w.go();

        EXPECT_EQ(w.appDataFolder, AddPathSlash(value));
        EXPECT_EQ(sys.relativePathsSeen(), 0);
        int measuredGone = 0;
        for (const std::string& file : files) {
            const std::optional<int> item = ItemOf(file);
            const bool goes = item && !Under(file, kAppData) && !SparedByItem4(file, *item);
            EXPECT_EQ(sys.exists(file), !goes) << file;
            measuredGone += goes && !Under(file, kMusicCache);
        }
        EXPECT_GT(measuredGone, 0);
        // The installation folder's QQ.exe and the user-data folder: the application data is left out.
        std::int32_t userDataFiles = 0;
        for (const std::string& file : files) userDataFiles += Under(file, kUserData);
        ASSERT_TRUE(run.has_value());
        EXPECT_EQ(run->filesBefore, 1 + userDataFiles);
        EXPECT_EQ(run->filesBefore - run->filesAfter, measuredGone);
    }
}

TEST(Qq2009, AnAccountNumberIsTheLastNameOfTheAccountFolder) {
    const std::pair<std::string, std::string> cases[] = {
        {"D:\\QQData\\123456789\\", "123456789"},
        {"123456789\\", "123456789"},
        {"D:\\QQData\\ 12345\\", " 12345"},
        {"", ""},
    };
    for (const auto& [folder, number] : cases) EXPECT_EQ(Qq2009AccountNumber(folder), number) << folder;
}

// ---- the window as it opens -----------------------------------------------------------------

// Its texts and ticks are in checklist_products_test.cpp; the application data is read once,
// trimmed, when the window opens, and no user-data folder is resolved before a Go.
TEST_F(Qq2009WindowTest, ANewWindowReadsTheApplicationDataTrimmedAndNoUserDataFolderYet) {
    sys.setEnvironment("APPDATA", " " + kAppData + " ");
    Qq2009Cleaner w(sys, app);
    w.show();
    EXPECT_EQ(w.appDataFolder, kAppData + "\\");
    EXPECT_EQ(w.userDataFolder, "");
    EXPECT_EQ(sys.iniReads, 0);
}

}  // namespace
}  // namespace sorvex
