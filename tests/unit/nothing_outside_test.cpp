// Nothing outside: every product window sweeps one machine that holds all four products, with
// sentinels beside each installation, in both documents folders, in the program's own folder,
// beside QQ Music's and QQLive's caches, and behind folder links inside a category, at a category
// and at an account folder. Every file on the disk is hashed before and after the run: only the
// files of the ticked categories may go, every kept name and everything else stays byte for byte.

#include "app/USelectTQForm.h"
#include "cleaners/UQQ2008ClearForm.h"
#include "cleaners/UQQ2009ClearForm.h"
#include "cleaners/UQQGameClearForm.h"
#include "cleanup/UShare.h"
#include "cleaners/UQQliveCacheClearForm.h"
#include "fakes/TestServices.h"
#include "fakes/TestDiskDigest.h"
#include "fakes/TreeDigest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace sorvex {
namespace {

enum class Product { None, QQ2008, QQ2009, QQGame, QQLive };

// Which sweep may take an entry: a category of one product's checklist (QQLive's cache is its
// category 0), or none.
struct Owner {
    Product product = Product::None;
    int category = -1;
};
constexpr Owner kOutside{};

struct Laid {
    std::string path;
    Owner owner;
};

enum class LinkKind { InsideCategory, AtCategory, AtAccount };

struct Link {
    std::string path;
    std::string target;  // a folder outside every category, with sentinels in it
    LinkKind kind;
    Owner owner;  // the category it lies in (inside) or that it stands for (at)
};

const std::string kProgramFolder = "C:\\Program Files\\Sorvex";
const std::string kProfile = "C:\\Users\\tester";
const std::string kAppData = kProfile + "\\AppData\\Roaming";
const std::string kPersonal = kProfile + "\\Documents";
const std::string kCommonDocuments = "C:\\Users\\Public\\Documents";

const std::string kQQ2008 = "C:\\Program Files\\Tencent\\QQ2008";
const std::string kQQ2009 = "C:\\Program Files\\Tencent\\QQ2009";
const std::string kUserData = kPersonal + "\\Tencent Files";  // UserDataSavePathType 1
const std::string kMusicCache = "D:\\MusicCache";
const std::string kQQGame = "C:\\Program Files\\腾讯游戏\\QQGAME";
const std::string kQQLive = "D:\\Program Files\\Tencent\\QQLive";
const std::string kLiveCache = "D:\\QQLive\\Cache";

Owner Of(Product product, int category) { return {product, category}; }

// A category folder gets a file directly in it and one a level down.
void Category(std::vector<Laid>& laid, const std::string& folder, Owner owner) {
    laid.push_back({folder + "\\junk.dat", owner});
    laid.push_back({folder + "\\sub\\deep.dat", owner});
}

std::vector<Laid> QQ2008Files() {
    const Product p = Product::QQ2008;
    std::vector<Laid> laid = {
        {kQQ2008 + "\\QQ.exe", kOutside},
        {kQQ2008 + "\\QQlog.txt", kOutside},
        {kQQ2008 + "\\QQ.tlg", Of(p, 18)},
        {kQQ2008 + "\\QQlog.txl", Of(p, 18)},
        {kQQ2008 + "\\LoginLogo\\LogoInfo.dat", kOutside},
        {kQQ2008 + "\\LoginLogo\\2008\\LogoInfo.dat", kOutside},
        {kQQ2008 + "\\1234\\CacheFolder\\decoy.dat", kOutside},
        {kQQ2008 + "\\12345\\Msg.db", kOutside},
        // Beside the installation.
        {"C:\\Program Files\\Tencent\\QQ2008 Backup\\QQ.tlg", kOutside},
        {"C:\\Program Files\\Tencent\\QQ2008 Backup\\QQFileCache\\junk.dat", kOutside},
        {"C:\\Program Files\\Tencent\\notes.txt", kOutside},
    };
    const std::pair<const char*, int> shared[] = {
        {"QQFileCache", 0}, {"ad", 1}, {"Cache", 2}, {"QQTemp", 2}, {"QRingFiles", 3}, {"PaiPai", 7},
        {"LoginLogo", 8}, {"QQMagicFace", 9}, {"MagicFace", 9}, {"FlashShow", 10}, {"FlashShow2", 10},
        {"QQUpdateQzone", 15}, {"PetShow", 16}};
    for (const auto& [name, category] : shared) Category(laid, kQQ2008 + "\\" + name, Of(p, category));
    // QQPhoto (12) is a link, below.
    const std::pair<const char*, int> perAccount[] = {
        {"CacheFolder", 0}, {"HostAlertData2", 4}, {"CustomFaceRecv", 5}, {"FlashScene", 6}, {"QQSpaceFile", 11},
        {"Temp", 13}, {"SCreen", 13}, {"UserHead", 14}, {"image", 17}};
    for (const auto& [name, category] : perAccount) Category(laid, kQQ2008 + "\\12345\\" + name, Of(p, category));
    return laid;
}

std::vector<Laid> QQ2009Files() {
    const Product p = Product::QQ2009;
    const std::string tencent = kAppData + "\\Tencent";
    const std::string misc = kUserData + "\\All Users\\QQ\\Misc";
    std::vector<Laid> laid = {
        {kQQ2009 + "\\Bin\\QQ.exe", kOutside},
        {kCommonDocuments + "\\Tencent\\QQ\\UserDataInfo.ini", kOutside},
        {tencent + "\\QQ\\Misc\\Config.ini", kOutside},
        {tencent + "\\QQ\\Temp\\LoginLogo\\LoginLogo.dat", kOutside},
        {tencent + "\\QQ\\Temp\\LoginLogo\\2009\\LoginLogo.dat", kOutside},
        {tencent + "\\Users\\10001\\QQ\\Registry.db", kOutside},
        // The account folder 66666 is a link, so no account: its WinTemp is nobody's category.
        {tencent + "\\Users\\66666\\QQ\\WinTemp\\keep.tmp", kOutside},
        {kUserData + "\\10001\\Msg2.0.db", kOutside},
        {misc + "\\com.tencent.other\\other.dat", kOutside},
        // Beside the installation and beside QQ Music's cache.
        {"C:\\Program Files\\Tencent\\QQ2009.txt", kOutside},
        {"D:\\MusicCache.txt", kOutside},
        {"D:\\MusicCache Old\\song.tmp", kOutside},
    };
    Category(laid, tencent + "\\QQ\\Misc\\com.tencent.advertisement", Of(p, 0));
    Category(laid, misc + "\\com.tencent.wireless", Of(p, 1));
    Category(laid, misc + "\\com.tencent.qqshow", Of(p, 2));
    Category(laid, tencent + "\\Logs", Of(p, 3));
    Category(laid, tencent + "\\QQ\\Temp\\LoginLogo", Of(p, 4));
    Category(laid, kUserData + "\\10001\\Image", Of(p, 5));
    Category(laid, misc + "\\com.tencent.winks\\Winks", Of(p, 6));
    Category(laid, tencent + "\\QQ\\Temp\\Setup", Of(p, 7));
    Category(laid, tencent + "\\DeskUpdate\\Update", Of(p, 7));
    Category(laid, tencent + "\\QQ\\AuTemp", Of(p, 7));
    Category(laid, kMusicCache, Of(p, 8));
    // com.tencent.qqpet (9) is a link, below.
    Category(laid, misc + "\\com.tencent.qqring", Of(p, 10));
    Category(laid, tencent + "\\Users\\10001\\QQ\\WinTemp", Of(p, 11));
    return laid;
}

std::vector<Laid> QQGameFiles() {
    const Product p = Product::QQGame;
    std::vector<Laid> laid = {
        {kQQGame + "\\QQGame.exe", kOutside},
        {kQQGame + "\\config\\QQGame.ini", kOutside},
        {kQQGame + "\\GameShow\\script\\main.py", kOutside},
        {kQQGame + "\\GameShow\\item\\BLUE14.mif", kOutside},
        {kQQGame + "\\GameShow\\item\\10016\\护.mif", kOutside},
        {kQQGame + "\\GameShow\\item\\Default\\default1.mif", kOutside},
        {kQQGame + "\\GameShow\\item\\声音\\sound1.wav", kOutside},
        {kQQGame + "\\GameShow\\script\\user\\defaultgg.py", kOutside},
        {kQQGame + "\\GameShow\\script\\item\\browtemplate.py", kOutside},
        // Beside the installation.
        {"C:\\Program Files\\腾讯游戏\\其他游戏\\Download\\game.exe", kOutside},
    };
    Category(laid, kQQGame + "\\GameShow\\item", Of(p, 0));
    Category(laid, kQQGame + "\\Download", Of(p, 1));
    Category(laid, kQQGame + "\\config\\Log", Of(p, 2));
    Category(laid, kQQGame + "\\GameShow\\script\\user", Of(p, 3));
    Category(laid, kQQGame + "\\GameShow\\script\\item", Of(p, 3));
    // Res\GAShow (3) is a link, below.
    return laid;
}

std::vector<Laid> QQLiveFiles() {
    std::vector<Laid> laid = {
        {kQQLive + "\\QQlive.exe", kOutside},
        {kAppData + "\\Tencent\\QQLive\\user.ini", kOutside},
        // Beside the cache.
        {"D:\\QQLive\\readme.txt", kOutside},
        {"D:\\QQLive\\Cache.bak\\block.dat", kOutside},
    };
    Category(laid, kLiveCache, Of(Product::QQLive, 0));
    laid.push_back({kLiveCache + "\\film1\\block1.dat", Of(Product::QQLive, 0)});
    return laid;
}

// What no window may touch: the program's own folder, both documents folders, the profile.
std::vector<Laid> Sentinels() {
    return {
        {kProgramFolder + "\\Sorvex.exe", kOutside},
        {kProgramFolder + "\\Tencent\\Logs\\relative.log", kOutside},
        {kPersonal + "\\My Photos\\photo.jpg", kOutside},
        {kPersonal + "\\Tencent Files.txt", kOutside},
        {kCommonDocuments + "\\report.doc", kOutside},
        {kProfile + "\\Desktop\\todo.txt", kOutside},
    };
}

const std::vector<Link> kLinks = {
    {kQQ2008 + "\\QQFileCache\\linked", "D:\\Precious\\InsideQQ2008", LinkKind::InsideCategory, Of(Product::QQ2008, 0)},
    {kQQ2008 + "\\12345\\QQPhoto", "D:\\Precious\\AtQQ2008", LinkKind::AtCategory, Of(Product::QQ2008, 12)},
    {kQQ2008 + "\\55555", "D:\\Precious\\Account2008", LinkKind::AtAccount, kOutside},
    {kAppData + "\\Tencent\\Logs\\linked", "D:\\Precious\\InsideQQ2009", LinkKind::InsideCategory,
     Of(Product::QQ2009, 3)},
    {kUserData + "\\All Users\\QQ\\Misc\\com.tencent.qqpet", "D:\\Precious\\AtQQ2009", LinkKind::AtCategory,
     Of(Product::QQ2009, 9)},
    {kUserData + "\\66666", "D:\\Precious\\Account2009", LinkKind::AtAccount, kOutside},
    {kQQGame + "\\config\\Log\\linked", "D:\\Precious\\InsideQQGame", LinkKind::InsideCategory, Of(Product::QQGame, 2)},
    {kQQGame + "\\Res\\GAShow", "D:\\Precious\\AtQQGame", LinkKind::AtCategory, Of(Product::QQGame, 3)},
    {kLiveCache + "\\linked", "D:\\Precious\\InsideQQLive", LinkKind::InsideCategory, Of(Product::QQLive, 0)},
};

// What the link targets hold: names the categories sweep, so following a link would take them.
const std::vector<std::string> kTargetFiles = {"junk.dat", "sub\\deep.dat", "female.gif", "CacheFolder\\junk.dat",
                                               "image\\group.jpg", "Image\\recv.jpg", "Temp\\temp.tmp"};

// The whole machine: the four products registered and laid, every file with its own content.
void LayMachine(test::TestServices& sys) {
    sys.setExecutablePath(kProgramFolder + "\\Sorvex.exe");
    sys.setEnvironment("APPDATA", kAppData);
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQ", "Install", kQQ2008);
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\QQ2009", "Install", kQQ2009);
    sys.setRegistryValue(RegistryRoot::LocalMachine,
                         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Common Documents",
                         kCommonDocuments);
    sys.setRegistryValue(RegistryRoot::CurrentUser,
                         "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal", kPersonal);
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\QQMusic", "SaveCachePath", kMusicCache);
    sys.setRegistryValue(RegistryRoot::CurrentUser, "Software\\Tencent\\QQGame\\SYS", "GameDirectory", kQQGame);
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQlive", "install", kQQLive);

    for (const auto& files : {QQ2008Files(), QQ2009Files(), QQGameFiles(), QQLiveFiles(), Sentinels()})
        for (const Laid& file : files) sys.makeFile(file.path, "content of " + file.path);
    sys.makeFile(kCommonDocuments + "\\Tencent\\QQ\\UserDataInfo.ini", "[UserDataSet]\r\nUserDataSavePathType=1\r\n");
    sys.makeFile(kAppData + "\\Tencent\\QQLive\\user.ini", "[Cache]\r\nDirectory=" + kLiveCache + "\r\nMaxUsingMB=2048\r\n");
    for (const Link& link : kLinks) {
        for (const std::string& file : kTargetFiles)
            sys.makeFile(link.target + "\\" + file, "sentinel behind " + link.path + ": " + file);
        sys.makeFolderLink(link.path, link.target);
    }
}

enum class Ticks { All, Recommended, None };

struct Case {
    const char* name;
    Product window;
    Ticks ticks;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Opens the window, sets its ticks with its own buttons, runs it as a user would, and gives the
// ticked categories and the message that ended the run (the result box, or QQLive's last line).
struct Outcome {
    std::vector<bool> ticked;
    std::string report;
    bool usableAfter = false;
};

template <typename Window>
Outcome RunChecklist(test::TestServices& sys, AppContext& app, Ticks ticks) {
    Window w(sys, app);
    w.show();
    if (ticks == Ticks::All) w.Button1.click();
    if (ticks == Ticks::Recommended) w.Button3.click();
    if (ticks == Ticks::None) w.Button2.click();
    Outcome run;
    for (int i = 0; i < w.CheckListBox1.count(); ++i) run.ticked.push_back(w.CheckListBox1.checked(i));
    w.Button5.click();
    if (!sys.messages().empty() && sys.messages().back().caption == "清理完毕！") run.report = sys.messages().back().text;
    run.usableAfter = w.Button5.enabled() && w.GroupBox1.enabled() && !w.Panel1.visible();
    return run;
}

Outcome RunQQLive(test::TestServices& sys, AppContext& app) {
    TQQliveCacheClearForm w(sys, app);
    w.show();
    w.Button1.click();
    Outcome run{{true}, w.Memo1.lines().empty() ? "" : w.Memo1.lines().back(), w.Button1.enabled()};
    return run;
}

Outcome RunWindow(test::TestServices& sys, AppContext& app, const Case& c) {
    switch (c.window) {
    case Product::QQ2008: return RunChecklist<TQQ2008ClearForm>(sys, app, c.ticks);
    case Product::QQ2009: return RunChecklist<TQQ2009ClearForm>(sys, app, c.ticks);
    case Product::QQGame: return RunChecklist<TQQGameClearForm>(sys, app, c.ticks);
    case Product::QQLive: return RunQQLive(sys, app);
    case Product::None: break;
    }
    return {};
}

class NothingOutside : public ::testing::TestWithParam<Case> {
protected:
    AppContext app{.title = "Sorvex  Ver.2.0.0.221", .lastRun = {}};
    void TearDown() override {
        ui::HeadlessHooks() = {};
    }
};

TEST_P(NothingOutside, OnlyTheTickedCategoriesLoseFiles) {
    const Case& c = GetParam();
    test::TestServices sys;
    LayMachine(sys);
    const test::TreeDigest before = test::DigestDisk(sys);

    const Outcome run = RunWindow(sys, app, c);
    ASSERT_FALSE(run.report.empty()) << "the run did not end with its report";
    EXPECT_TRUE(run.usableAfter);
    const auto ticked = [&](const Owner& owner) {
        return owner.product == c.window && owner.category >= 0 &&
               static_cast<std::size_t>(owner.category) < run.ticked.size() && run.ticked[owner.category];
    };

    // Laid files go only with a ticked category; links inside one go with it (their targets
    // stay), links at a category or an account folder are never touched.
    std::map<std::string, test::Fate> fates;
    int going = 0;
    for (const auto& files : {QQ2008Files(), QQ2009Files(), QQGameFiles(), QQLiveFiles()}) {
        for (const Laid& file : files) {
            const bool goes = ticked(file.owner);
            fates[sys.hostPath(file.path)] = goes ? test::Fate::Goes : test::Fate::Stays;
            going += goes;
        }
    }
    int unsafe = 0;
    for (const Link& link : kLinks) {
        const bool inside = link.kind == LinkKind::InsideCategory;
        fates[sys.hostPath(link.path)] = inside && ticked(link.owner) ? test::Fate::Goes : test::Fate::Stays;
        unsafe += link.kind == LinkKind::AtCategory && ticked(link.owner);
    }
    const auto fate = [&](const std::string& path) {
        const auto found = fates.find(path);
        return found == fates.end() ? test::Fate::Stays : found->second;
    };
    const std::vector<std::string> faults = test::DigestFaults(before, test::DigestDisk(sys), fate);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);

    // The tick sets that matter: all, the recommended ones, none.
    EXPECT_EQ(going > 0, c.ticks != Ticks::None) << going;
    // A category that is a link is refused and told; nothing else was unsafe or refused.
    const std::string told = unsafe ? SweepReportLine({.unsafeFolders = unsafe}) : "";
    EXPECT_EQ(run.report.ends_with(told), true) << run.report;
    EXPECT_EQ(run.report.find("跳过了") != std::string::npos, unsafe > 0) << run.report;
    EXPECT_EQ(sys.relativePathsSeen(), 0) << "a path was left to the working folder";
}

INSTANTIATE_TEST_SUITE_P(
    EveryWindow, NothingOutside,
    ::testing::Values(Case{"QQ2008All", Product::QQ2008, Ticks::All},
                      Case{"QQ2008Recommended", Product::QQ2008, Ticks::Recommended},
                      Case{"QQ2008None", Product::QQ2008, Ticks::None},
                      Case{"QQ2009All", Product::QQ2009, Ticks::All},
                      Case{"QQ2009Recommended", Product::QQ2009, Ticks::Recommended},
                      Case{"QQ2009None", Product::QQ2009, Ticks::None},
                      Case{"QQGameAll", Product::QQGame, Ticks::All},
                      Case{"QQGameRecommended", Product::QQGame, Ticks::Recommended},
                      Case{"QQGameNone", Product::QQGame, Ticks::None},
                      Case{"QQLiveCache", Product::QQLive, Ticks::All}),
    [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sorvex
