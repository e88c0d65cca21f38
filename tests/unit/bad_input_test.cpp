// Bad input from the machine: folder texts in the registry and in settings files, settings files
// themselves, UserDataSavePathType and account-folder names, each table driven over the windows
// that read that kind of input. Whatever the input, no window crashes, the disk outside the
// categories it may sweep stays byte for byte (every file hashed before and after), and the user
// gets the message that window gives.

#include "app/ChooserWindow.h"
#include "cleaners/Qq2008Cleaner.h"
#include "cleaners/Qq2009Cleaner.h"
#include "cleaners/QqGameCleaner.h"
#include "cleaners/QqLiveCacheWindow.h"
#include "fakes/HeadlessPlatform.h"
#include "fakes/TestDiskDigest.h"
#include "fakes/TestServices.h"
#include "fakes/TreeDigest.h"
#include "window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sorvex {
namespace {

const std::string kAppData = "C:\\Users\\tester\\AppData\\Roaming";
const std::string kCommonDocuments = "C:\\Users\\Public\\Documents";
const std::string kShellFolders = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const std::string kUserShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const std::string kUserDataIni = kCommonDocuments + "\\Tencent\\QQ\\UserDataInfo.ini";
const std::string kLiveIni = kAppData + "\\Tencent\\QQLive\\user.ini";
const std::string kLiveCache = "D:\\QQLive\\Cache";
const std::string kLiveInstall = "D:\\Program Files\\Tencent\\QQLive";

const std::string kDone = "清理完毕！";
const std::string kQq2008Failure =
    "所选择的目录下必须有QQ.exe程序，请先选择一个有效的QQ2008程序所在的路径！\r\n比如：D:\\Program Files\\Tencent\\QQ2008\\";
const std::string kQq2009Failure =
    "所选择的目录下必须有Bin\\QQ.exe程序，请先选择一个有效的QQ2009程序所在的路径！\r\n比如：D:\\Program Files\\Tencent\\QQ2009\\";
const std::string kQqGameFailure =
    "所选择的目录下必须有QQGame.exe程序，请先选择一个有效的QQ游戏大厅所在的路径！\r\n比如：D:\\Program Files\\腾讯游戏\\QQGAME\\";
const std::string kUserDataFailure = "获取用户数据目录失败，请尝试重新覆盖安装QQ2009！";
const std::string kNoLiveExe = "无法检测到QQLive主程序所在路径，无法进行下一步操作！";
const std::string kNoLiveCache = "无法检测到QQlive缓存文件所在位置,无法进行下一步操作！";
const std::string kLiveAfterMegabytes = "清理后缓存文件实际占用空间（MB）：0";

// What a run showed: every message box and, for QQLive, the memo.
struct Shown {
    std::vector<test::ShownMessage> messages;
    std::vector<std::string> memo;

    std::string lastMessage() const { return messages.empty() ? "" : messages.back().text; }
    std::string lastCaption() const { return messages.empty() ? "" : messages.back().caption; }
    std::string lastLine() const { return memo.empty() ? "" : memo.back(); }
};


// Opens a checklist window, ticks everything with its own button and presses Go.
template <typename Window>
Shown RunChecklist(test::TestServices& sys) {
    test::HeadlessPlatform platform;
    ui::Application forms(platform);
    AppContext app = test::WindowContext(forms);
    Window w(sys, app);
    w.show();
    w.selectAllButton.click();
    w.goButton.click();
    EXPECT_EQ(test::StillBusy(w), std::vector<std::string>{}) << "left unusable";
    return {sys.messages(), {}};
}

Shown RunQqLive(test::TestServices& sys) {
    test::HeadlessPlatform platform;
    ui::Application forms(platform);
    AppContext app = test::WindowContext(forms);
    QqLiveCacheWindow w(sys, app);
    w.show();
    w.analyseButton.click();  // disabled, and so ignored, when the opening found no executable
    return {sys.messages(), w.log.lines()};
}

// Files that a run may take (junk of a category it sweeps) and files it must leave (the product's
// own, and sentinels beside the product and its categories).
struct Laid {
    std::vector<std::string> junk;
    std::vector<std::string> kept;
};

void Lay(test::TestServices& sys, const Laid& laid) {
    for (const auto* list : {&laid.junk, &laid.kept})
        for (const std::string& file : *list) sys.makeFile(file, "content of " + file);
}

// Runs `run` on the disk as laid and checks that the junk went only when `sweeps`, and that
// nothing else on the disk changed.
Shown RunAndCompare(test::TestServices& sys, const Laid& laid, bool sweeps, const std::function<Shown()>& run) {
    Lay(sys, laid);
    const test::TreeDigest before = test::DigestDisk(sys);
    const Shown shown = run();
    std::set<std::string> junk;
    for (const std::string& file : laid.junk) junk.insert(sys.hostPath(file));
    const auto fate = [&](const std::string& host) {
        return sweeps && junk.contains(host) ? test::Fate::Goes : test::Fate::Stays;
    };
    const std::vector<std::string> faults = test::DigestFaults(before, test::DigestDisk(sys), fate);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_EQ(sys.relativePathsSeen(), 0) << "a path was left to the working folder";
    return shown;
}

using BadInput = ::testing::Test;

// ---------------------------------------------------------------------------------------------
// Folder texts: one table of spellings, each applied to the folder every source names.

// When a spelling names the folder: always (Windows reads it so), only where the source trims
// the text (the checklist windows take it as it stands, and "QQ2008  \QQ.exe" names no file), only
// where it unquotes (the INI reader does, the registry does not), or never.
enum class Names { Always, WhereTrimmed, WhereUnquoted, Never };

struct FolderText {
    const char* name;
    std::function<std::string(const std::string& folder)> spell;
    Names names;
    bool deep = false;  // the folder is laid more than 260 characters deep
};

// Over 260 characters in all.
std::string Deepened(const std::string& folder) {
    std::string deep = folder;
    for (int i = 0; i < 8; ++i) deep += "\\a folder name of some thirty chars";
    return deep;
}

const std::vector<FolderText> kFolderTexts = {
    {"blank", [](const std::string&) { return std::string(); }, Names::Never},
    {"only spaces", [](const std::string&) { return std::string("   \t "); }, Names::Never},
    {"relative", [](const std::string& f) { return f.substr(3); }, Names::Never},
    {"over 260 characters", [](const std::string& f) { return f; }, Names::Always, true},
    {"over 260 characters naming nothing", [](const std::string& f) { return f + "\\" + std::string(300, 'x'); },
     Names::Never},
    {"forward slashes", [](const std::string& f) { std::string s = f; std::replace(s.begin(), s.end(), '\\', '/'); return s; },
     Names::Always},
    {"trailing backslash", [](const std::string& f) { return f + "\\"; }, Names::Always},
    {"trailing dot", [](const std::string& f) { return f + "."; }, Names::Always},
    {"trailing blanks", [](const std::string& f) { return f + "  "; }, Names::WhereTrimmed},
    {"naming a file", [](const std::string& f) { return f + "\\readme.txt"; }, Names::Never},
    {"quoted", [](const std::string& f) { return "\"" + f + "\""; }, Names::WhereUnquoted},
};

// One place a folder text comes from, with what the window shows for a good and for a bad one.
struct Source {
    const char* name;
    std::string folder;  // what the text stands for, unless it is laid deep
    bool trims;
    bool unquotes;
    // Registers `text` for the folder laid at `folder` and gives what to lay there.
    std::function<Laid(test::TestServices& sys, const std::string& folder, const std::string& text)> prepare;
    std::function<Shown(test::TestServices& sys)> run;
    std::function<void(const Shown& shown, bool good)> expect;
};

void ExpectChecklist(const Shown& shown, bool good, const std::string& failure) {
    if (good) {
        EXPECT_EQ(shown.lastCaption(), kDone);
        EXPECT_EQ(shown.lastMessage().find("跳过了"), std::string::npos) << shown.lastMessage();
    } else {
        EXPECT_EQ(shown.lastMessage(), failure);
        EXPECT_EQ(shown.lastCaption(), "提示");
    }
}

// QQLive's settings, naming its cache.
void LayLive(test::TestServices& sys, const std::string& install, const std::string& directoryLine) {
    sys.setEnvironment("APPDATA", kAppData);
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQlive", "install", install);
    sys.makeFile(kLiveIni, "[Cache]\r\n" + directoryLine + "\r\nMaxUsingMB=2048\r\n");
}

const std::vector<Source>& Sources() {
    static const std::vector<Source> sources = {
        {"QQ2008 Install", "C:\\Program Files\\Tencent\\QQ2008", false, false,
         [](test::TestServices& sys, const std::string& f, const std::string& text) {
             sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQ", "Install", text);
             return Laid{{f + "\\QQFileCache\\junk.dat", f + "\\12345\\CacheFolder\\junk.dat"},
                         {f + "\\QQ.exe", f + "\\readme.txt", f + " Backup\\QQFileCache\\junk.dat",
                          "C:\\QQFileCache\\junk.dat"}};
         },
         RunChecklist<Qq2008Cleaner>,
         [](const Shown& s, bool good) { ExpectChecklist(s, good, kQq2008Failure); }},
        {"QQ2009 Install", "C:\\Program Files\\Tencent\\QQ2009", false, false,
         [](test::TestServices& sys, const std::string& f, const std::string& text) {
             sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\QQ2009", "Install", text);
             sys.setEnvironment("APPDATA", kAppData);
             sys.setRegistryValue(RegistryRoot::LocalMachine, kShellFolders, "Common Documents", kCommonDocuments);
             sys.makeFile(kUserDataIni, "[UserDataSet]\r\nUserDataSavePathType=0\r\n");
             return Laid{{f + "\\Users\\10001\\Image\\junk.dat", kAppData + "\\Tencent\\Logs\\junk.dat"},
                         {f + "\\Bin\\QQ.exe", f + "\\readme.txt", f + " Backup\\Users\\10001\\Image\\junk.dat"}};
         },
         RunChecklist<Qq2009Cleaner>,
         [](const Shown& s, bool good) { ExpectChecklist(s, good, kQq2009Failure); }},
        {"QQ Game GameDirectory", "C:\\Program Files\\腾讯游戏\\QQGAME", false, false,
         [](test::TestServices& sys, const std::string& f, const std::string& text) {
             sys.setRegistryValue(RegistryRoot::CurrentUser, "Software\\Tencent\\QQGame\\SYS", "GameDirectory", text);
             return Laid{{f + "\\Download\\junk.dat", f + "\\config\\Log\\junk.dat"},
                         {f + "\\QQGame.exe", f + "\\readme.txt", f + "2\\Download\\game.exe"}};
         },
         RunChecklist<QqGameCleaner>,
         [](const Shown& s, bool good) { ExpectChecklist(s, good, kQqGameFailure); }},
        {"QQLive install", kLiveInstall, true, false,
         [](test::TestServices& sys, const std::string& f, const std::string& text) {
             LayLive(sys, text, "Directory=" + kLiveCache);
             return Laid{{kLiveCache + "\\film\\block.dat"}, {f + "\\QQlive.exe", f + "\\readme.txt", "D:\\QQLive\\readme.txt"}};
         },
         RunQqLive,
         [](const Shown& s, bool good) { EXPECT_EQ(s.lastLine(), good ? kLiveAfterMegabytes : kNoLiveExe); }},
        {"QQLive Directory", kLiveCache, true, true,
         [](test::TestServices& sys, const std::string& f, const std::string& text) {
             LayLive(sys, kLiveInstall, "Directory=" + text);
             return Laid{{f + "\\film\\block.dat", f + "\\block.dat"},
                         {kLiveInstall + "\\QQlive.exe", "D:\\QQLive\\readme.txt", f + ".bak\\block.dat"}};
         },
         RunQqLive,
         [](const Shown& s, bool good) { EXPECT_EQ(s.lastLine(), good ? kLiveAfterMegabytes : kNoLiveCache); }},
    };
    return sources;
}

TEST_F(BadInput, FolderTextsFromTheRegistryAndSettingsFiles) {
    for (const Source& source : Sources()) {
        for (const FolderText& c : kFolderTexts) {
            SCOPED_TRACE(std::string(source.name) + ": " + c.name);
            test::TestServices sys;
            const std::string folder = c.deep ? Deepened(source.folder) : source.folder;
            const std::string text = c.spell(folder);
            const bool good = c.names == Names::Always || (c.names == Names::WhereTrimmed && source.trims) ||
                              (c.names == Names::WhereUnquoted && source.unquotes);
            const Laid laid = source.prepare(sys, folder, text);
            if (c.deep) {
                ASSERT_GT(text.size(), 260u);
            }
            const Shown shown = RunAndCompare(sys, laid, good, [&] { return source.run(sys); });
            source.expect(shown, good);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Settings files: one table of file kinds, each holding (or hiding) the section its reader asks
// for, over QQ2009's UserDataInfo.ini and QQLive's user.ini.

std::string Utf16LeWithMark(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

struct IniFile {
    const char* name;
    // The file, given the lines that say what the window needs and the lines that say otherwise.
    std::function<std::string(const std::string& good, const std::string& bad)> content;
    bool read;  // the good lines are what the reader finds
};

const std::vector<IniFile> kIniFiles = {
    {"empty", [](const std::string&, const std::string&) { return std::string(); }, false},
    {"binary", [](const std::string&, const std::string&) {
         std::string bytes;
         for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 131 + 7) % 256);
         return bytes;
     }, false},
    {"huge, the section first", [](const std::string& good, const std::string&) {
         std::string text = good;
         const std::string filler = "; " + std::string(1021, 'x') + "\r\n";
         while (text.size() < 10u * 1024 * 1024) text += filler;
         return text;
     }, true},
    {"UTF-16 with its mark", [](const std::string& good, const std::string&) { return Utf16LeWithMark(good); }, true},
    {"the section twice, the first counts", [](const std::string& good, const std::string& bad) { return good + bad; }, true},
    {"the section twice, the first without the keys",
     [](const std::string& good, const std::string& bad) {
         return good.substr(0, good.find('\n') + 1) + "Other=1\r\n" + bad.substr(0, bad.find('\n') + 1) +
                good.substr(good.find('\n') + 1);
     }, false},
    {"keys twice, the first counts",
     [](const std::string& good, const std::string& bad) { return good + bad.substr(bad.find('\n') + 1); }, true},
};

struct IniReaderCase {
    const char* name;
    std::string good;  // a section naming the folder the test lays
    std::string bad;   // the same section naming another
    std::function<Laid(test::TestServices& sys, const std::string& content)> prepare;
    std::function<Shown(test::TestServices& sys)> run;
    std::function<void(const Shown& shown, bool good)> expect;
};

const std::string kQq2009 = "C:\\Program Files\\Tencent\\QQ2009";

// QQ2009 with its user data under D:\QQ数据 (type 2); read wrongly, the type is 0 and the
// user-data folder would be the installation's Users folder, which is not there.
Laid PrepareQq2009(test::TestServices& sys) {
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\QQ2009", "Install", kQq2009);
    sys.setEnvironment("APPDATA", kAppData);
    sys.setRegistryValue(RegistryRoot::LocalMachine, kShellFolders, "Common Documents", kCommonDocuments);
    sys.setRegistryValue(RegistryRoot::CurrentUser, kUserShellFolders, "Personal", "C:\\Users\\tester\\Documents");
    return Laid{{"D:\\QQData\\10001\\Image\\junk.dat", kAppData + "\\Tencent\\Logs\\junk.dat"},
                {kQq2009 + "\\Bin\\QQ.exe", "D:\\QQData\\10001\\Msg2.0.db", "D:\\Other\\10001\\Image\\junk.dat",
                 "C:\\Users\\tester\\Documents\\Tencent Files\\10001\\Image\\junk.dat"}};
}

void ExpectQq2009(const Shown& shown, bool good) {
    if (good) {
        EXPECT_EQ(shown.lastCaption(), kDone);
    } else {
        EXPECT_EQ(shown.lastMessage(), kUserDataFailure);
        EXPECT_EQ(shown.lastCaption(), "无法进行清理");
    }
}

const std::vector<IniReaderCase>& IniReaders() {
    static const std::vector<IniReaderCase> readers = {
        {"QQ2009 UserDataInfo.ini",
         "[UserDataSet]\r\nUserDataSavePathType=2\r\nUserDataSavePath=D:\\QQData\r\n",
         "[UserDataSet]\r\nUserDataSavePathType=2\r\nUserDataSavePath=D:\\Other\r\n",
         [](test::TestServices& sys, const std::string& content) {
             const Laid laid = PrepareQq2009(sys);
             sys.makeFile(kUserDataIni, content);
             return laid;
         },
         RunChecklist<Qq2009Cleaner>, ExpectQq2009},
        {"QQLive user.ini", "[Cache]\r\nDirectory=" + kLiveCache + "\r\nMaxUsingMB=2048\r\n",
         "[Cache]\r\nDirectory=D:\\Other\r\nMaxUsingMB=1\r\n",
         [](test::TestServices& sys, const std::string& content) {
             LayLive(sys, kLiveInstall, "");
             sys.makeFile(kLiveIni, content);
             return Laid{{kLiveCache + "\\film\\block.dat"}, {kLiveInstall + "\\QQlive.exe", "D:\\Other\\film\\block.dat"}};
         },
         RunQqLive,
         [](const Shown& s, bool good) { EXPECT_EQ(s.lastLine(), good ? kLiveAfterMegabytes : kNoLiveCache); }},
    };
    return readers;
}

TEST_F(BadInput, SettingsFilesOfEveryKind) {
    for (const IniReaderCase& reader : IniReaders()) {
        for (const IniFile& file : kIniFiles) {
            SCOPED_TRACE(std::string(reader.name) + ": " + file.name);
            test::TestServices sys;
            const Laid laid = reader.prepare(sys, file.content(reader.good, reader.bad));
            const Shown shown = RunAndCompare(sys, laid, file.read, [&] { return reader.run(sys); });
            reader.expect(shown, file.read);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// UserDataSavePathType: the number as GetPrivateProfileIntW reads it picks the user-data folder.

enum class UserData { Installation, Documents, Named, Unchanged };

struct SavePathType {
    const char* text;
    UserData picks;
};

const std::vector<SavePathType> kSavePathTypes = {
    {"-1", UserData::Unchanged},          {"-2", UserData::Unchanged},
    {"2147483648", UserData::Unchanged},  {"99999999999", UserData::Unchanged},
    {"4294967297", UserData::Documents},  {"abc", UserData::Installation},
    {"", UserData::Installation},         {"二", UserData::Installation},
    {"１", UserData::Installation},       {"2abc", UserData::Named},
    {" 1 ", UserData::Documents},         {"+2", UserData::Named},
    {"0x2", UserData::Named},             {"3", UserData::Unchanged},
    {"\"1\"", UserData::Documents},
};

TEST_F(BadInput, UserDataSavePathTypeNegativeHugeOrText) {
    const std::map<UserData, std::string> folders = {{UserData::Installation, kQq2009 + "\\Users"},
                                                     {UserData::Documents, "C:\\Users\\tester\\Documents\\Tencent Files"},
                                                     {UserData::Named, "D:\\QQData"}};
    for (const SavePathType& c : kSavePathTypes) {
        SCOPED_TRACE(std::string("UserDataSavePathType=") + c.text);
        test::TestServices sys;
        PrepareQq2009(sys);
        sys.makeFile(kUserDataIni,
                     std::string("[UserDataSet]\r\nUserDataSavePathType=") + c.text + "\r\nUserDataSavePath=D:\\QQData\r\n");
        Laid laid{{kAppData + "\\Tencent\\Logs\\junk.dat"}, {kQq2009 + "\\Bin\\QQ.exe"}};
        for (const auto& [picks, folder] : folders)
            (picks == c.picks ? laid.junk : laid.kept).push_back(folder + "\\10001\\Image\\junk.dat");
        // The window's first Go: an unchanged user-data folder is still empty, which names none.
        const bool runs = c.picks != UserData::Unchanged;
        const Shown shown = RunAndCompare(sys, laid, runs, [&] { return RunChecklist<Qq2009Cleaner>(sys); });
        ExpectQq2009(shown, runs);
    }
}

// ---------------------------------------------------------------------------------------------
// Account-folder names: 5 to 10 characters as listed, digits once trimmed. All lie side by side,
// so sweeping one account never reaches its neighbour of a similar name.

struct AccountName {
    std::string name;
    bool account;
};

const std::vector<AccountName> kAccountNames = {
    {"1234", false},        {"12345", true},         {"1234567890", true},  {"12345678901", false},
    {"00000", true},        {" 1234", true},         {"1234 ", true},       {" 123456789", true},
    {"1234567890 ", false}, {" 1234567890", false},  {"     ", false},      {"12 34", false},
    {"１２３４５", false},  {"１2345", false},       {"+12345", false},     {"-12345", false},
    {"12345+", false},      {"1.2345", false},       {"　12345", false},
};

struct AccountProduct {
    const char* name;
    std::function<Laid(test::TestServices& sys)> prepare;
    std::function<Shown(test::TestServices& sys)> run;
};

const std::string kQq2008 = "C:\\Program Files\\Tencent\\QQ2008";

const std::vector<AccountProduct>& AccountProducts() {
    static const std::vector<AccountProduct> products = {
        {"QQ2008",
         [](test::TestServices& sys) {
             sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQ", "Install", kQq2008);
             Laid laid{{}, {kQq2008 + "\\QQ.exe"}};
             for (const AccountName& a : kAccountNames) {
                 const std::string account = "\\\\?\\" + kQq2008 + "\\" + a.name;
                 (a.account ? laid.junk : laid.kept).push_back(account + "\\CacheFolder\\junk.dat");
                 (a.account ? laid.junk : laid.kept).push_back(account + "\\image\\group.jpg");
                 laid.kept.push_back(account + "\\Msg.db");
             }
             return laid;
         },
         RunChecklist<Qq2008Cleaner>},
        {"QQ2009",
         [](test::TestServices& sys) {
             Laid laid = PrepareQq2009(sys);
             sys.makeFile(kUserDataIni, "[UserDataSet]\r\nUserDataSavePathType=2\r\nUserDataSavePath=D:\\QQData\r\n");
             for (const AccountName& a : kAccountNames) {
                 const std::string account = "\\\\?\\D:\\QQData\\" + a.name;
                 (a.account ? laid.junk : laid.kept).push_back(account + "\\Image\\junk.dat");
                 laid.kept.push_back(account + "\\Msg2.0.db");
                 const std::string users = "\\\\?\\" + kAppData + "\\Tencent\\Users\\" + a.name;
                 (a.account ? laid.junk : laid.kept).push_back(users + "\\QQ\\WinTemp\\junk.tmp");
                 laid.kept.push_back(users + "\\QQ\\Registry.db");
             }
             return laid;
         },
         RunChecklist<Qq2009Cleaner>},
    };
    return products;
}

TEST_F(BadInput, AccountFolderNamesAtEveryBoundary) {
    for (const AccountProduct& product : AccountProducts()) {
        SCOPED_TRACE(product.name);
        test::TestServices sys;
        const Laid laid = product.prepare(sys);
        const Shown shown = RunAndCompare(sys, laid, true, [&] { return product.run(sys); });
        EXPECT_EQ(shown.lastCaption(), kDone);
        EXPECT_EQ(shown.lastMessage().find("跳过了"), std::string::npos) << shown.lastMessage();
    }
}

}  // namespace
}  // namespace sorvex
