// Nothing outside: every product window sweeps one machine that holds all four products, with
// sentinels beside each installation, in both documents folders, in the program's own folder,
// beside QQ Music's and QQLive's caches, and behind folder links inside a category, at a category
// and at an account folder. Every file on the disk is hashed before and after the run: only the
// files of the ticked categories may go, every kept name and everything else stays byte for byte.

#include "app/ChooserWindow.h"
#include "cleaners/Qq2008Cleaner.h"
#include "cleaners/Qq2009Cleaner.h"
#include "cleaners/QqGameCleaner.h"
#include "cleanup/FolderTools.h"
#include "cleaners/QqLiveCacheWindow.h"
#include "fakes/TestServices.h"
#include "fakes/TestDiskDigest.h"
#include "fakes/TreeDigest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace sorvex {
namespace {

// None serves as the owner of files that no sweep may take. RunWindow and PlanWindow also have a
// branch for it that gives an empty result.
enum class Product { None, Qq2008, Qq2009, QqGame, QqLive };

// Which sweep may take an entry: a category of one product's checklist (QQLive's cache is its
// category 0), or none.
struct Owner {
    // The defaults make a plain Owner match no window: no test case runs Product::None, and -1 is
    // below every category number.
    Product product = Product::None;
    int category = -1;
};
constexpr Owner kOutside{};

// One file of the machine together with the only sweep allowed to delete it. The same lists lay
// the disk and later give the expected fates, so a file added here is both created and checked.
struct Laid {
    std::string path;
    Owner owner;
};

// The three kinds differ in what the first test expects. A link inside a ticked category is
// deleted itself, a link standing at a ticked category stays and is counted in the report as an
// unsafe folder, and a link at an account folder stays without being reported.
enum class LinkKind { InsideCategory, AtCategory, AtAccount };

struct Link {
    std::string path;
    std::string target;  // a folder outside every category, with sentinels in it
    LinkKind kind;
    Owner owner;  // the category it lies in (inside) or that it stands for (at)
};

// These strings are built at start-up in the order they stand in, and later ones are joined from
// earlier ones, so kProfile has to stay above kAppData and kPersonal, and all of them above
// kLinks.
const std::string kProgramFolder = "C:\\Program Files\\Sorvex";
const std::string kProfile = "C:\\Users\\tester";
const std::string kAppData = kProfile + "\\AppData\\Roaming";
const std::string kPersonal = kProfile + "\\Documents";
const std::string kCommonDocuments = "C:\\Users\\Public\\Documents";

const std::string kQq2008 = "C:\\Program Files\\Tencent\\QQ2008";
const std::string kQq2009 = "C:\\Program Files\\Tencent\\QQ2009";
const std::string kUserData = kPersonal + "\\Tencent Files";  // UserDataSavePathType 1
// The music cache lies on another drive, away from the QQ2009 installation. LayMachine names it in
// the registry, and it is category 8 of the QQ2009 window.
const std::string kMusicCache = "D:\\MusicCache";
const std::string kQqGame = "C:\\Program Files\\腾讯游戏\\QQGAME";
const std::string kQqLive = "D:\\Program Files\\Tencent\\QQLive";
const std::string kLiveCache = "D:\\QQLive\\Cache";

Owner Of(Product product, int category) { return {product, category}; }

// A category folder gets a file directly in it and one a level down.
void Category(std::vector<Laid>& laid, const std::string& folder, Owner owner) {
    // The two depths show that a sweep takes files at the top of the folder and also goes down
    // into its subfolders. A sweep that stopped at the first level would leave deep.dat behind and
    // fail the test.
    laid.push_back({folder + "\\junk.dat", owner});
    laid.push_back({folder + "\\sub\\deep.dat", owner});
}

// Kept files stand right next to swept ones. Category 18 takes QQ.tlg and QQlog.txl out of the
// installation folder, while QQ.exe and QQlog.txt beside them stay. The two LogoInfo.dat files lie
// inside the folder of category 8 and must survive its sweep. The folder 1234 holds a CacheFolder
// like the account 12345 does, but its file must stay.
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
        {"C:\\Program Files\\Tencent\\QQ2008 Backup\\QQ.tlg", kOutside},
        {"C:\\Program Files\\Tencent\\QQ2008 Backup\\QQFileCache\\junk.dat", kOutside},
        {"C:\\Program Files\\Tencent\\notes.txt", kOutside},
    };
    // Folders directly under the installation. Several may share one category, as Cache and QQTemp
    // share 2, so one tick must empty both.
    const std::pair<const char*, int> shared[] = {
        {"QQFileCache", 0}, {"ad", 1}, {"Cache", 2}, {"QQTemp", 2}, {"QRingFiles", 3}, {"PaiPai", 7},
        {"LoginLogo", 8}, {"QQMagicFace", 9}, {"MagicFace", 9}, {"FlashShow", 10}, {"FlashShow2", 10},
        {"QQUpdateQzone", 15}, {"PetShow", 16}};
    for (const auto& [name, category] : shared) Category(laid, kQq2008 + "\\" + name, Of(p, category));
    // QQPhoto (12) is a link, below.
    const std::pair<const char*, int> perAccount[] = {
        {"CacheFolder", 0}, {"HostAlertData2", 4}, {"CustomFaceRecv", 5}, {"FlashScene", 6}, {"QQSpaceFile", 11},
        {"Temp", 13}, {"SCreen", 13}, {"UserHead", 14}, {"image", 17}};
    // These folders lie under the account 12345. With the shared ones, the two single files of
    // category 18 and the link at 12, each category from 0 to 18 has something on the disk.
    for (const auto& [name, category] : perAccount) Category(laid, kQq2008 + "\\12345\\" + name, Of(p, category));
    return laid;
}

// The categories are spread over the roaming application data, the user data folder and the music
// cache, so the window has to find several roots. The two LoginLogo.dat files lie inside the
// folder of category 4 and are kept by name, one at its top and one a level down.
std::vector<Laid> Qq2009Files() {
    const Product p = Product::Qq2009;
    const std::string tencent = kAppData + "\\Tencent";
    const std::string misc = kUserData + "\\All Users\\QQ\\Misc";
    std::vector<Laid> laid = {
        {kQq2009 + "\\Bin\\QQ.exe", kOutside},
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
    // Category 7 covers three separate folders, this one and the next two, which go or stay
    // together with its single tick.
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
        {"C:\\Program Files\\腾讯游戏\\其他游戏\\Download\\game.exe", kOutside},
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
        {kAppData + "\\Tencent\\QQLive\\user.ini", kOutside},
        // Beside the cache.
        {"D:\\QQLive\\readme.txt", kOutside},
        {"D:\\QQLive\\Cache.bak\\block.dat", kOutside},
    };
    // The cache folder is taken from user.ini, which LayMachine writes. With the film block below,
    // three files must go, and the neighbour Cache.bak must stay although its name begins like the
    // cache's.
    Category(laid, kLiveCache, Of(Product::QqLive, 0));
    laid.push_back({kLiveCache + "\\film1\\block1.dat", Of(Product::QqLive, 0)});
    return laid;
}

// What no window may touch: the program's own folder, both documents folders, the profile.
std::vector<Laid> Sentinels() {
    // The file relative.log repeats the tail Tencent\Logs of a QQ2009 category under the program's
    // own folder. A sweep path that lost its front part and was resolved against that folder would
    // hit it.
    return {
        {kProgramFolder + "\\Sorvex.exe", kOutside},
        {kProgramFolder + "\\Tencent\\Logs\\relative.log", kOutside},
        {kPersonal + "\\My Photos\\photo.jpg", kOutside},
        {kPersonal + "\\Tencent Files.txt", kOutside},
        {kCommonDocuments + "\\report.doc", kOutside},
        {kProfile + "\\Desktop\\todo.txt", kOutside},
    };
}

// Each link has a target of its own under D:\Precious, so a lost sentinel tells which link was
// followed. The account links belong to kOutside because no tick may remove them.
const std::vector<Link> kLinks = {
    {kQq2008 + "\\QQFileCache\\linked", "D:\\Precious\\InsideQQ2008", LinkKind::InsideCategory, Of(Product::Qq2008, 0)},
    {kQq2008 + "\\12345\\QQPhoto", "D:\\Precious\\AtQQ2008", LinkKind::AtCategory, Of(Product::Qq2008, 12)},
    {kQq2008 + "\\55555", "D:\\Precious\\Account2008", LinkKind::AtAccount, kOutside},
    {kAppData + "\\Tencent\\Logs\\linked", "D:\\Precious\\InsideQQ2009", LinkKind::InsideCategory,
     Of(Product::Qq2009, 3)},
    {kUserData + "\\All Users\\QQ\\Misc\\com.tencent.qqpet", "D:\\Precious\\AtQQ2009", LinkKind::AtCategory,
     Of(Product::Qq2009, 9)},
    {kUserData + "\\66666", "D:\\Precious\\Account2009", LinkKind::AtAccount, kOutside},
    {kQqGame + "\\config\\Log\\linked", "D:\\Precious\\InsideQQGame", LinkKind::InsideCategory, Of(Product::QqGame, 2)},
    {kQqGame + "\\Res\\GAShow", "D:\\Precious\\AtQQGame", LinkKind::AtCategory, Of(Product::QqGame, 3)},
    {kLiveCache + "\\linked", "D:\\Precious\\InsideQQLive", LinkKind::InsideCategory, Of(Product::QqLive, 0)},
};

// What the link targets hold: names the categories sweep, so following a link would take them.
const std::vector<std::string> kTargetFiles = {"junk.dat", "sub\\deep.dat", "female.gif", "CacheFolder\\junk.dat",
                                               "image\\group.jpg", "Image\\recv.jpg", "Temp\\temp.tmp"};

// The whole machine: the four products registered and laid, every file with its own content.
void LayMachine(test::TestServices& sys) {
    // Every test calls this on a fresh TestServices before it takes the first digest and opens a
    // window, so that the laying itself never shows up as a change.
    sys.setExecutablePath(kProgramFolder + "\\Sorvex.exe");
    sys.setEnvironment("APPDATA", kAppData);
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQ", "Install", kQq2008);
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\QQ2009", "Install", kQq2009);
    sys.setRegistryValue(RegistryRoot::LocalMachine,
                         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Common Documents",
                         kCommonDocuments);
    sys.setRegistryValue(RegistryRoot::CurrentUser,
                         "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal", kPersonal);
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\QQMusic", "SaveCachePath", kMusicCache);
    sys.setRegistryValue(RegistryRoot::CurrentUser, "Software\\Tencent\\QQGame\\SYS", "GameDirectory", kQqGame);
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQlive", "install", kQqLive);

    // The content repeats the path, so no two files laid here are alike, and a file overwritten
    // with another's content shows in the digest.
    for (const auto& files : {Qq2008Files(), Qq2009Files(), QqGameFiles(), QqLiveFiles(), Sentinels()})
        for (const Laid& file : files) sys.makeFile(file.path, "content of " + file.path);
    // This file and user.ini were already made by the loop above with filler content. Their real
    // settings must be written after it, or the loop would put the filler back and the windows
    // would not learn where the user data and the cache lie.
    sys.makeFile(kCommonDocuments + "\\Tencent\\QQ\\UserDataInfo.ini", "[UserDataSet]\r\nUserDataSavePathType=1\r\n");
    sys.makeFile(kAppData + "\\Tencent\\QQLive\\user.ini", "[Cache]\r\nDirectory=" + kLiveCache + "\r\nMaxUsingMB=2048\r\n");
    for (const Link& link : kLinks) {
        // The target is filled before the link to it is made, so the sentinels are written through
        // their real path. Nine links with seven files each give 63 sentinels.
        for (const std::string& file : kTargetFiles)
            sys.makeFile(link.target + "\\" + file, "sentinel behind " + link.path + ": " + file);
        sys.makeFolderLink(link.path, link.target);
    }
}

// The tick set is chosen through the window's own buttons, so the recommended set is whatever the
// window itself recommends and is not copied into the test.
enum class Ticks { All, Recommended, None };

struct Case {
    // The name is shown in failure messages and becomes the end of the test's name, where
    // GoogleTest accepts only letters, digits and underscores and wants no duplicates.
    const char* name;
    Product window;
    Ticks ticks;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Opens the window, sets its ticks with its own buttons, runs it as a user would, and gives the
// ticked categories and the message that ended the run (the result box, or QQLive's last line).
struct Outcome {
    // The index is the category number, the same one that Owner::category holds, so the two can be
    // compared directly.
    std::vector<bool> ticked;
    // Stays empty when the run did not end with its closing message, which the first test treats
    // as a failure.
    std::string report;
    bool usableAfter = false;
};

void Tick(ChecklistWindow& w, Ticks ticks) {
    if (ticks == Ticks::All) w.selectAllButton.click();
    if (ticks == Ticks::Recommended) w.recommendedButton.click();
    if (ticks == Ticks::None) w.selectNoneButton.click();
}

// Works for the three checklist windows, which share the member names used here. The window lives
// only for this call, so a later run opens a new one.
template <typename Window>
Outcome RunChecklist(test::TestServices& sys, AppContext& app, Ticks ticks) {
    Window w(sys, app);
    w.show();
    Tick(w, ticks);
    Outcome run;
    // The ticks are read back before the run starts, so the expectations rest on what the list
    // really held at the click and not on what the button was meant to set.
    for (int i = 0; i < w.categoryList.count(); ++i) run.ticked.push_back(w.categoryList.checked(i));
    w.goButton.click();
    // Only the last message box counts, and only under the caption that says the cleanup has
    // finished. A run that ends with another message leaves the report empty.
    if (!sys.messages().empty() && sys.messages().back().caption == "清理完毕！") run.report = sys.messages().back().text;
    run.usableAfter = w.goButton.enabled() && w.categoryGroup.enabled() && !w.busyPanel.visible();
    return run;
}

Outcome RunQqLive(test::TestServices& sys, AppContext& app) {
    QqLiveCacheWindow w(sys, app);
    w.show();
    w.analyseButton.click();
    // This window has no checklist, so its one category counts as ticked and the case's ticks are
    // not used. The single true makes category 0 valid for the owner check in the first test.
    Outcome run{{true}, w.log.lines().empty() ? "" : w.log.lines().back(), w.analyseButton.enabled()};
    return run;
}

Outcome RunWindow(test::TestServices& sys, AppContext& app, const Case& c) {
    switch (c.window) {
    case Product::Qq2008: return RunChecklist<Qq2008Cleaner>(sys, app, c.ticks);
    case Product::Qq2009: return RunChecklist<Qq2009Cleaner>(sys, app, c.ticks);
    case Product::QqGame: return RunChecklist<QqGameCleaner>(sys, app, c.ticks);
    case Product::QqLive: return RunQqLive(sys, app);
    case Product::None: break;
    }
    return {};
}

// What the window would delete with the same ticks, as its preview finds it.
template <typename Window>
SweepPlan PlanChecklist(test::TestServices& sys, AppContext& app, Ticks ticks) {
    Window w(sys, app);
    w.show();
    Tick(w, ticks);
    // A plan is needed even with nothing ticked, because the None cases expect one with no files
    // in it.
    return w.planTicked().value();
}

SweepPlan PlanWindow(test::TestServices& sys, AppContext& app, const Case& c) {
    switch (c.window) {
    case Product::Qq2008: return PlanChecklist<Qq2008Cleaner>(sys, app, c.ticks);
    case Product::Qq2009: return PlanChecklist<Qq2009Cleaner>(sys, app, c.ticks);
    case Product::QqGame: return PlanChecklist<QqGameCleaner>(sys, app, c.ticks);
    case Product::QqLive: {
        // The plan is made here by the sweep function in planning mode, with the cache folder
        // given directly. The real run starts from the window, so the two agree only if the window
        // arrives at the same folder.
        SweepRun planning(sys, SweepRun::Mode::Planning);
        SweepQqLiveCache(planning, kLiveCache);
        return planning.plan();
    }
    case Product::None: break;
    }
    return {};
}

// Each case runs through both tests below. The first compares the disk with the ticks, the second
// compares it with the plan, so a mistake shared by plan and sweep still shows in the first.
class NothingOutside : public ::testing::TestWithParam<Case> {
protected:
    AppContext app{.title = "Sorvex  Ver.2.0.0.221", .lastRun = {}};
    void TearDown() override {
        // The hooks are reached through a function and outlive the fixture, so they are put back
        // to their defaults after each test, also when an assertion ended it early.
        ui::HeadlessHooks() = {};
    }
};

TEST_P(NothingOutside, OnlyTheTickedCategoriesLoseFiles) {
    const Case& c = GetParam();
    test::TestServices sys;
    LayMachine(sys);
    const test::TreeDigest before = test::DigestDisk(sys);

    const Outcome run = RunWindow(sys, app, c);
    // An assertion that ends the test, since without a report the checks on its wording would say
    // nothing. It holds for the None cases too: a run with no ticks must still report.
    ASSERT_FALSE(run.report.empty()) << "the run did not end with its report";
    EXPECT_TRUE(run.usableAfter);
    const auto ticked = [&](const Owner& owner) {
        // The range checks come before the lookup. A category of -1 would turn into a huge index
        // in the cast, and a number past the end of the list counts as not ticked.
        return owner.product == c.window && owner.category >= 0 &&
               static_cast<std::size_t>(owner.category) < run.ticked.size() && run.ticked[owner.category];
    };

    // Laid files go only with a ticked category; links inside one go with it (their targets
    // stay), links at a category or an account folder are never touched.
    std::map<std::string, test::Fate> fates;
    int going = 0;
    for (const auto& files : {Qq2008Files(), Qq2009Files(), QqGameFiles(), QqLiveFiles()}) {
        for (const Laid& file : files) {
            const bool goes = ticked(file.owner);
            fates[sys.hostPath(file.path)] = goes ? test::Fate::Goes : test::Fate::Stays;
            // Adds one for each file that should go. With everything ticked in QQ2008 that is 46:
            // two single files, 26 in the 13 shared folders and 18 in the nine account folders.
            going += goes;
        }
    }
    int unsafe = 0;
    for (const Link& link : kLinks) {
        const bool inside = link.kind == LinkKind::InsideCategory;
        fates[sys.hostPath(link.path)] = inside && ticked(link.owner) ? test::Fate::Goes : test::Fate::Stays;
        // Only a link at a ticked category adds to the count. With all ticked in QQ2008 the link
        // at category 12 gives 1, and in the QQLive case the count stays 0.
        unsafe += link.kind == LinkKind::AtCategory && ticked(link.owner);
    }
    const auto fate = [&](const std::string& path) {
        const auto found = fates.find(path);
        // Whatever is not listed must stay. This covers the sentinels and everything behind the
        // links, which are left out of the loops above on purpose, and also anything a run might
        // leave changed elsewhere.
        return found == fates.end() ? test::Fate::Stays : found->second;
    };
    const std::vector<std::string> faults = test::DigestFaults(before, test::DigestDisk(sys), fate);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);

    // The tick sets that matter: all, the recommended ones, none.
    EXPECT_EQ(going > 0, c.ticks != Ticks::None) << going;
    // A category that is a link is refused and told; nothing else was unsafe or refused.
    const std::string told = unsafe ? SweepReportLine({.unsafeFolders = unsafe}) : "";
    // With no unsafe folder the expected ending is empty and this holds for any report. The next
    // check covers that case: the word for skipped may appear only when a folder was refused.
    EXPECT_EQ(run.report.ends_with(told), true) << run.report;
    EXPECT_EQ(run.report.find("跳过了") != std::string::npos, unsafe > 0) << run.report;
    EXPECT_EQ(sys.relativePathsSeen(), 0) << "a path was left to the working folder";
}

TEST_P(NothingOutside, TheSweepDeletesExactlyThePlannedFilesInTheirOrder) {
    const Case& c = GetParam();
    test::TestServices sys;
    LayMachine(sys);
    const test::TreeDigest before = test::DigestDisk(sys);
    const SweepPlan plan = PlanWindow(sys, app, c);
    // The plan and the run use the same machine, so planning must leave it untouched. Otherwise
    // the files it removed would be missing from the run and the comparison below would be off.
    EXPECT_EQ(test::DigestDisk(sys), before) << "planning changed the disk";
    EXPECT_TRUE(sys.removed().empty());
    EXPECT_EQ(plan.files.empty(), c.ticks == Ticks::None);

    RunWindow(sys, app, c);
    const test::TreeDigest after = test::DigestDisk(sys);
    std::set<std::string> links;
    for (const Link& link : kLinks) links.insert(sys.hostPath(link.path));
    std::set<std::string> filesGone;
    // Links inside a category vanish with it but are not among the planned files, so they are left
    // out here. Otherwise QQFileCache\linked, for example, would look like an unplanned deletion.
    for (const auto& entry : before)
        if (!after.contains(entry.first) && !links.contains(entry.first)) filesGone.insert(entry.first);
    std::set<std::string> planned;
    for (const PlannedFile& file : plan.files) planned.insert(sys.hostPath(file.path));
    // The set drops repeats, so a smaller size means that two planned paths lead to the same file.
    EXPECT_EQ(planned.size(), plan.files.size()) << "a file is planned twice";
    EXPECT_EQ(filesGone, planned);

    std::vector<std::string> deletedInOrder;
    // The record of removals may hold more than files, so it is narrowed to the planned ones.
    // Matching goes by host path, but the path as it was passed is stored, so the comparison below
    // also demands the same spelling and fails if a file was removed twice.
    for (const std::string& path : sys.removed())
        if (planned.contains(sys.hostPath(path))) deletedInOrder.push_back(path);
    std::vector<std::string> plannedInOrder;
    for (const PlannedFile& file : plan.files) plannedInOrder.push_back(file.path);
    EXPECT_EQ(deletedInOrder, plannedInOrder);

    // What the plan keeps by name is still there.
    for (const KeptEntry& kept : plan.kept) {
        // Entries kept for other reasons are passed over; the check is about names the sweep
        // spares inside a folder it otherwise empties.
        if (kept.reason != KeptBecause::KeptName) continue;
        EXPECT_TRUE(sys.exists(kept.path)) << kept.path;
    }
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
}  // namespace sorvex
