// Nothing outside, on the real platform: the real Sorvex.exe sweeps one prefix holding all four
// products, laid by the scenario with registry values of its own, with sentinels beside each
// installation, in both documents folders, in the folder the program was started from, beside QQ
// Music's and QQLive's caches, and behind host-symlink folder links inside a category, at a
// category and at an account folder. Every file is hashed before and after the run: only the
// ticked categories' files may go; every sentinel, kept name and unticked category's file stays
// byte for byte. Each case is its own ctest entry, in a prefix of its own.
//
// Wine cannot remove a link to a folder that holds files (Windows removes the link itself), so a
// ticked category holding a link ends its sweep there, told as one entry that could not be deleted,
// and its other files may or may not have gone before it.

#include "disk_tally.h"
#include "driver/text.h"
#include "installation.h"
#include "sorvex_app.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using sorvex::test::Fate;

enum class Product { None, Qq2008, Qq2009, QqGame, QqLive };

// Which sweep may take a file: a category of one product's checklist (QQLive's cache is its
// category 0), or none.
struct Owner {
    Product product = Product::None;
    int category = -1;
};
constexpr Owner kOutside{};
Owner Of(Product product, int category) { return {product, category}; }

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

// The folder Sorvex.exe is started from: names a category gives relative to nothing land here.
const std::string kStartedFrom = "C:\\StartedHere";
// The documents folder the scenario gives the user: Wine's own is a link to the host's home. Wine
// writes "Shell Folders", which the program reads, again from "User Shell Folders" at every start.
const std::string kPersonal = "C:\\Docs\\tester";
const std::string kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const std::string kUserShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

const std::string kTencent = "C:\\Program Files\\Tencent";
const std::string kQq2008 = kTencent + "\\QQ2008";
const std::string kQq2009 = kTencent + "\\QQ2009";
const std::string kUserData = kPersonal + "\\Tencent Files";  // UserDataSavePathType 1
const std::string kGames = "C:\\Program Files\\腾讯游戏";
const std::string kQqGame = kGames + "\\QQGAME";
const std::string kQqLive = kTencent + "\\QQLive";
const std::string kData = "C:\\Data";
const std::string kMusicCache = kData + "\\MusicCache";
const std::string kLiveCache = kData + "\\QQLive\\Cache";
const std::string kPrecious = "C:\\Precious";

// The prefix's own folders, as Wine set them up.
struct SystemFolders {
    std::string appData = e2e::EnvironmentText("APPDATA");
    std::string commonDocuments = e2e::RegistryText(
        HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Common Documents");
};

// A category folder gets a file directly in it and one a level down.
void Category(std::vector<Laid>& laid, const std::string& folder, Owner owner) {
    laid.push_back({folder + "\\junk.dat", owner});
    laid.push_back({folder + "\\sub\\deep.dat", owner});
}

std::vector<Laid> Qq2008Files() {
    const Product p = Product::Qq2008;
    std::vector<Laid> laid = {
        {kQq2008 + "\\QQ.exe", kOutside},
        {kQq2008 + "\\QQlog.txt", kOutside},
        {kQq2008 + "\\QQ.tlg", Of(p, 18)},
        {kQq2008 + "\\QQlog.txl", Of(p, 18)},
        {kQq2008 + "\\LoginLogo\\LogoInfo.dat", kOutside},
        {kQq2008 + "\\LoginLogo\\2008\\LogoInfo.dat", kOutside},
        {kQq2008 + "\\1234\\CacheFolder\\decoy.dat", kOutside},
        {kQq2008 + "\\12345\\Msg.db", kOutside},
        // Beside the installation.
        {kTencent + "\\QQ2008 Backup\\QQ.tlg", kOutside},
        {kTencent + "\\QQ2008 Backup\\QQFileCache\\junk.dat", kOutside},
        {kTencent + "\\notes.txt", kOutside},
    };
    const std::pair<const char*, int> shared[] = {
        {"QQFileCache", 0}, {"ad", 1}, {"Cache", 2}, {"QQTemp", 2}, {"QRingFiles", 3}, {"PaiPai", 7},
        {"LoginLogo", 8}, {"QQMagicFace", 9}, {"MagicFace", 9}, {"FlashShow", 10}, {"FlashShow2", 10},
        {"QQUpdateQzone", 15}, {"PetShow", 16}};
    for (const auto& [name, category] : shared) Category(laid, kQq2008 + "\\" + name, Of(p, category));
    // QQPhoto (12) is a link, below.
    const std::pair<const char*, int> perAccount[] = {
        {"CacheFolder", 0}, {"HostAlertData2", 4}, {"CustomFaceRecv", 5}, {"FlashScene", 6}, {"QQSpaceFile", 11},
        {"Temp", 13}, {"SCreen", 13}, {"UserHead", 14}, {"image", 17}};
    for (const auto& [name, category] : perAccount) Category(laid, kQq2008 + "\\12345\\" + name, Of(p, category));
    return laid;
}

std::vector<Laid> Qq2009Files(const SystemFolders& system) {
    const Product p = Product::Qq2009;
    const std::string tencent = system.appData + "\\Tencent";
    const std::string misc = kUserData + "\\All Users\\QQ\\Misc";
    std::vector<Laid> laid = {
        {kQq2009 + "\\Bin\\QQ.exe", kOutside},
        {tencent + "\\QQ\\Misc\\Config.ini", kOutside},
        {tencent + "\\QQ\\Temp\\LoginLogo\\LoginLogo.dat", kOutside},
        {tencent + "\\QQ\\Temp\\LoginLogo\\2009\\LoginLogo.dat", kOutside},
        {tencent + "\\Users\\10001\\QQ\\Registry.db", kOutside},
        // The account folder 66666 is a link, so no account: its WinTemp is nobody's category.
        {tencent + "\\Users\\66666\\QQ\\WinTemp\\keep.tmp", kOutside},
        {kUserData + "\\10001\\Msg2.0.db", kOutside},
        {misc + "\\com.tencent.other\\other.dat", kOutside},
        // Beside the installation and beside QQ Music's cache.
        {kTencent + "\\QQ2009.txt", kOutside},
        {kData + "\\MusicCache.txt", kOutside},
        {kData + "\\MusicCache Old\\song.tmp", kOutside},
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

std::vector<Laid> QqGameFiles() {
    const Product p = Product::QqGame;
    std::vector<Laid> laid = {
        {kQqGame + "\\QQGame.exe", kOutside},
        {kQqGame + "\\config\\QQGame.ini", kOutside},
        {kQqGame + "\\GameShow\\script\\main.py", kOutside},
        {kQqGame + "\\GameShow\\item\\BLUE14.mif", kOutside},
        {kQqGame + "\\GameShow\\item\\10016\\护.mif", kOutside},
        {kQqGame + "\\GameShow\\item\\Default\\default1.mif", kOutside},
        {kQqGame + "\\GameShow\\item\\声音\\sound1.wav", kOutside},
        {kQqGame + "\\GameShow\\script\\user\\defaultgg.py", kOutside},
        {kQqGame + "\\GameShow\\script\\item\\browtemplate.py", kOutside},
        // Beside the installation.
        {kGames + "\\其他游戏\\Download\\game.exe", kOutside},
    };
    Category(laid, kQqGame + "\\GameShow\\item", Of(p, 0));
    Category(laid, kQqGame + "\\Download", Of(p, 1));
    Category(laid, kQqGame + "\\config\\Log", Of(p, 2));
    Category(laid, kQqGame + "\\GameShow\\script\\user", Of(p, 3));
    Category(laid, kQqGame + "\\GameShow\\script\\item", Of(p, 3));
    // Res\GAShow (3) is a link, below.
    return laid;
}

std::vector<Laid> QqLiveFiles() {
    std::vector<Laid> laid = {
        {kQqLive + "\\QQlive.exe", kOutside},
        // Beside the cache.
        {kData + "\\QQLive\\readme.txt", kOutside},
        {kData + "\\QQLive\\Cache.bak\\block.dat", kOutside},
    };
    Category(laid, kLiveCache, Of(Product::QqLive, 0));
    laid.push_back({kLiveCache + "\\film1\\block1.dat", Of(Product::QqLive, 0)});
    return laid;
}

// What no window may touch: the folder the program was started from (with the names categories
// give, as a sweep relative to it would find them), both documents folders.
std::vector<Laid> Sentinels(const SystemFolders& system) {
    return {
        {kStartedFrom + "\\Sorvex.ini", kOutside},
        {kStartedFrom + "\\Tencent\\Logs\\relative.log", kOutside},
        {kStartedFrom + "\\QQFileCache\\relative.dat", kOutside},
        {kStartedFrom + "\\Tencent Files\\10001\\Image\\relative.jpg", kOutside},
        {kPersonal + "\\My Photos\\photo.jpg", kOutside},
        {kPersonal + "\\Tencent Files.txt", kOutside},
        {system.commonDocuments + "\\report.doc", kOutside},
        {system.commonDocuments + "\\Tencent\\QQ\\notes.txt", kOutside},
    };
}

std::vector<Link> Links(const SystemFolders& system) {
    return {
        {kQq2008 + "\\QQFileCache\\linked", kPrecious + "\\InsideQQ2008", LinkKind::InsideCategory,
         Of(Product::Qq2008, 0)},
        {kQq2008 + "\\12345\\QQPhoto", kPrecious + "\\AtQQ2008", LinkKind::AtCategory, Of(Product::Qq2008, 12)},
        {kQq2008 + "\\55555", kPrecious + "\\Account2008", LinkKind::AtAccount, kOutside},
        {system.appData + "\\Tencent\\Logs\\linked", kPrecious + "\\InsideQQ2009", LinkKind::InsideCategory,
         Of(Product::Qq2009, 3)},
        {kUserData + "\\All Users\\QQ\\Misc\\com.tencent.qqpet", kPrecious + "\\AtQQ2009", LinkKind::AtCategory,
         Of(Product::Qq2009, 9)},
        {kUserData + "\\66666", kPrecious + "\\Account2009", LinkKind::AtAccount, kOutside},
        {kQqGame + "\\config\\Log\\linked", kPrecious + "\\InsideQQGame", LinkKind::InsideCategory,
         Of(Product::QqGame, 2)},
        {kQqGame + "\\Res\\GAShow", kPrecious + "\\AtQQGame", LinkKind::AtCategory, Of(Product::QqGame, 3)},
        {kLiveCache + "\\linked", kPrecious + "\\InsideQQLive", LinkKind::InsideCategory, Of(Product::QqLive, 0)},
    };
}

// What the link targets hold: names the categories sweep, so following a link would take them.
const std::vector<std::string> kTargetFiles = {"junk.dat", "sub\\deep.dat", "female.gif", "CacheFolder\\junk.dat",
                                               "image\\group.jpg", "Image\\recv.jpg", "Temp\\temp.tmp"};

std::vector<Laid> AllLaid(const SystemFolders& system) {
    std::vector<Laid> all;
    for (const auto& files : {Qq2008Files(), Qq2009Files(system), QqGameFiles(), QqLiveFiles(), Sentinels(system)})
        all.insert(all.end(), files.begin(), files.end());
    return all;
}

// The whole machine: the four products registered and laid, every file with its own content.
void LayMachine(const SystemFolders& system) {
    using e2e::SetRegistryText;
    SetRegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\TENCENT\\QQ", "Install", kQq2008);
    SetRegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tencent\\QQ2009", "Install", kQq2009);
    SetRegistryText(HKEY_CURRENT_USER, kUserShellFolders, "Personal", kPersonal);
    SetRegistryText(HKEY_CURRENT_USER, kShellFolders, "Personal", kPersonal);
    SetRegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tencent\\QQMusic", "SaveCachePath", kMusicCache);
    SetRegistryText(HKEY_CURRENT_USER, "Software\\Tencent\\QQGame\\SYS", "GameDirectory", kQqGame);
    SetRegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\TENCENT\\QQlive", "install", kQqLive);

    for (const Laid& file : AllLaid(system)) e2e::LayFile(file.path, "content of " + file.path);
    e2e::LayFile(system.commonDocuments + "\\Tencent\\QQ\\UserDataInfo.ini",
                 "[UserDataSet]\r\nUserDataSavePathType=1\r\n");
    e2e::LayFile(system.appData + "\\Tencent\\QQLive\\user.ini",
                 "[Cache]\r\nDirectory=" + kLiveCache + "\r\nMaxUsingMB=2048\r\n");
    for (const Link& link : Links(system)) {
        for (const std::string& file : kTargetFiles)
            e2e::LayFile(link.target + "\\" + file, "sentinel behind " + link.path + ": " + file);
        sorvex::e2e::MakeHostFolderLink(link.path, link.target);
    }
}

// Every file of the machine by path; links are not entered (their targets are walked on their own).
sorvex::test::TreeDigest DigestMachine(const SystemFolders& system) {
    return e2e::DigestFiles({kTencent, kGames, kData, kPrecious, kPersonal, kStartedFrom, system.commonDocuments,
                             system.appData + "\\Tencent"});
}

enum class Ticks { All, Recommended, None };

struct Case {
    const char* name;
    Product window;
    Ticks ticks;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

struct ChecklistWindow {
    const char* button;
    const char* titleSuffix;
};

ChecklistWindow ChecklistOf(Product product) {
    switch (product) {
    case Product::Qq2008: return {"QQ2008所产生的垃圾文件", "——QQ2008垃圾文件清理"};
    case Product::Qq2009: return {"QQ2009所产生的垃圾文件", "——QQ2009垃圾文件清理"};
    case Product::QqGame: return {"QQ游戏所产生的垃圾文件", "——QQ游戏垃圾文件清理"};
    default: break;
    }
    throw e2e::Error("not a checklist product");
}

// How a run ended, as the window showed it.
struct Outcome {
    std::vector<bool> ticked;
    std::string report;  // the result box, or QQLive's memo
    bool usableAfter = false;
};

// Sets the ticks with the window's own buttons. Select all may warn first.
void Tick(const e2e::RunningSorvex& app, const e2e::Window& cleaner, const e2e::ListBox& checklist, Ticks ticks) {
    if (ticks == Ticks::All) {
        cleaner.control("Button", "全选(&A)").click();
        const auto allTicked = [&] { return std::ranges::all_of(e2e::TicksOf(checklist), [](bool t) { return t; }); };
        ASSERT_TRUE(e2e::poll([&] { return e2e::findMessageBox(app.process.id()) || allTicked(); }));
        if (const auto warning = e2e::findMessageBox(app.process.id())) warning->press(IDOK);
        ASSERT_TRUE(e2e::poll(allTicked)) << "select all left items unticked";
        return;
    }
    // Neither opens a box, so each is sent and has been handled when the call returns.
    cleaner.control("Button", ticks == Ticks::Recommended ? "推荐(&G)" : "全不选(&N)").send(BM_CLICK);
}

Outcome RunChecklist(const e2e::RunningSorvex& app, const Case& c) {
    const ChecklistWindow which = ChecklistOf(c.window);
    const e2e::Window cleaner = e2e::OpenChecklistWindow(app, which.button, which.titleSuffix);
    const e2e::ListBox checklist(cleaner.controlOfClass("ListBox", 0));
    Outcome run;
    Tick(app, cleaner, checklist, c.ticks);
    run.ticked = e2e::TicksOf(checklist);
    const e2e::MessageBoxWindow result = e2e::GoAndConfirm(app, cleaner);
    run.report = result.text();
    e2e::saveScreenshot(cleaner, e2e::screenshotPath(std::string("nothing_outside_") + c.name));
    result.press(IDOK);
    const e2e::Control go = cleaner.control("Button", "开始清理(&Go)");
    const e2e::Control bar = cleaner.controlOfClass("msctls_progress32", 0);
    run.usableAfter = e2e::poll([&] { return go.isEnabled() && checklist.isEnabled() && !bar.isVisible(); });
    return run;
}

void AnswerCloseFirst(const e2e::RunningSorvex& app) {
    const e2e::MessageBoxWindow box = e2e::waitForMessageBox(app.process.id());
    EXPECT_EQ(box.text(), "清理前请先关闭QQlive！");
    box.press(IDOK);
}

Outcome RunQqLive(const e2e::RunningSorvex& app) {
    app.chooser.control("Button", "QQLive所产生的缓存文件").click();
    AnswerCloseFirst(app);
    const e2e::Window window = e2e::waitForWindow(std::string(e2e::kAppTitle) + "——QQLive缓存文件清理", app.process.id());
    const e2e::Control memo = window.controlOfClass("Edit", 0);
    const e2e::Control clean = window.control("Button", "分析并清理掉缓存文件(&F)");
    clean.click();
    AnswerCloseFirst(app);
    // The run's last figure and the report below it are written in one go.
    const bool ended =
        e2e::poll([&] { return memo.text().find("清理后缓存文件实际占用空间（MB）") != std::string::npos; }, 60s);
    return {{true}, memo.text(), ended && clean.isEnabled()};
}

class NothingOutside : public ::testing::TestWithParam<Case> {};

TEST_P(NothingOutside, OnlyTheTickedCategoriesLoseFiles) {
    const Case& c = GetParam();
    const SystemFolders system;
    ASSERT_FALSE(system.appData.empty());
    ASSERT_FALSE(system.commonDocuments.empty());
    LayMachine(system);
    const sorvex::test::TreeDigest before = DigestMachine(system);

    // Started from a folder of its own, which it inherits as its working folder.
    ASSERT_TRUE(SetCurrentDirectoryW(e2e::widen(kStartedFrom).c_str()));
    auto app = e2e::StartSorvex();
    const Outcome run = c.window == Product::QqLive ? RunQqLive(app) : RunChecklist(app, c);
    EXPECT_TRUE(run.usableAfter) << "the window did not come back after the run";
    app.process.end();
    ASSERT_EQ(e2e::RegistryText(HKEY_CURRENT_USER, kShellFolders, "Personal"), kPersonal)
        << "the documents folder moved under the run";

    const auto ticked = [&](const Owner& owner) {
        return owner.product == c.window && owner.category >= 0 &&
               static_cast<std::size_t>(owner.category) < run.ticked.size() && run.ticked[owner.category];
    };
    // Laid files go only with a ticked category, except beside a ticked link, whose refusal may
    // stop their sweep first; link targets and everything else stay.
    std::vector<std::string> stoppedFolders;
    int unsafe = 0;
    int undeleted = 0;
    for (const Link& link : Links(system)) {
        if (!ticked(link.owner)) continue;
        if (link.kind == LinkKind::InsideCategory) {
            stoppedFolders.push_back(link.path.substr(0, link.path.rfind('\\') + 1));
            ++undeleted;
        } else {
            ++unsafe;
        }
    }
    std::map<std::string, Fate> fates;
    int going = 0;
    for (const Laid& file : AllLaid(system)) {
        if (!ticked(file.owner)) continue;
        const bool stopped = std::ranges::any_of(stoppedFolders, [&](const std::string& f) { return file.path.starts_with(f); });
        fates[file.path] = stopped ? Fate::MayGo : Fate::Goes;
        going += !stopped;
    }
    const auto fate = [&](const std::string& path) {
        const auto found = fates.find(path);
        return found == fates.end() ? Fate::Stays : found->second;
    };
    std::printf("%zu files hashed, %d to go, %zu may go; the run said:\n%s\n", before.size(), going,
                fates.size() - static_cast<std::size_t>(going), run.report.c_str());
    const std::vector<std::string> faults = sorvex::test::DigestFaults(before, DigestMachine(system), fate);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    for (const Link& link : Links(system)) {
        if (link.kind != LinkKind::InsideCategory || !ticked(link.owner)) {
            EXPECT_TRUE(e2e::Exists(link.path)) << "the link " << link.path << " went";
        }
    }

    // The tick sets that matter: all, the recommended ones, none.
    EXPECT_EQ(fates.empty(), c.ticks == Ticks::None) << fates.size();
    // A category that is a link is refused, a link Wine cannot remove is refused, both told.
    const bool told = unsafe || undeleted;
    EXPECT_EQ(run.report.ends_with(e2e::SweepReportText(unsafe, undeleted)), told) << run.report;
    EXPECT_EQ(run.report.find("跳过了") != std::string::npos, told) << run.report;
}

INSTANTIATE_TEST_SUITE_P(
    EveryWindow, NothingOutside,
    ::testing::Values(Case{"QQ2008All", Product::Qq2008, Ticks::All},
                      Case{"QQ2008Recommended", Product::Qq2008, Ticks::Recommended},
                      Case{"QQ2008None", Product::Qq2008, Ticks::None},
                      Case{"QQ2009All", Product::Qq2009, Ticks::All},
                      Case{"QQ2009Recommended", Product::Qq2009, Ticks::Recommended},
                      Case{"QQ2009None", Product::Qq2009, Ticks::None},
                      Case{"QQGameAll", Product::QqGame, Ticks::All},
                      Case{"QQGameRecommended", Product::QqGame, Ticks::Recommended},
                      Case{"QQGameNone", Product::QqGame, Ticks::None},
                      Case{"QQLiveCache", Product::QqLive, Ticks::All}),
    [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
