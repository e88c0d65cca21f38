// Faults in the middle of a run, on the real platform, through the QQ2008 window on an installation
// of the scenario's own: a file held open without share-delete, a read-only file, a category folder
// held open without sharing (so it cannot be listed), folders vanishing and files appearing while
// the sweep runs, and all at once. The run is held where it stands by Browse, which the run's own
// message pump answers with the folder dialog, so the disk changes at a known point of the sweep.
// Each run ends with its result box; its figures and charts are those of the disk; it tells how
// many entries stayed; the categories after the fault are swept; the window is usable again; and
// once the faults are gone Go sweeps what they held. Every file is hashed before and after.

#include "cleanup/Sweep.h"
#include "disk_tally.h"
#include "driver/text.h"
#include "installation.h"
#include "sorvex_app.h"
#include "win32/UniqueHandle.h"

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

const std::string kInstall = "C:\\Faults\\QQ2008";
const std::string kAccount = kInstall + "\\10001";

// The first category swept, large enough that the run is held inside it: its folders in the
// platform's listing order, the last of them still untouched while the run is held.
const std::string kBulk = kInstall + "\\QQFileCache";
constexpr int kBulkFolders = 20;
constexpr int kBulkFilesPerFolder = 200;
constexpr int kVanishingBulkFolders = 3;

struct Laid {
    std::string path;
    int category;  // its item in the checklist; -1 for none
};

// A category folder gets a file directly in it and one a level down.
void Category(std::vector<Laid>& laid, const std::string& folder, int category) {
    laid.push_back({folder + "\\junk.dat", category});
    laid.push_back({folder + "\\sub\\deep.dat", category});
}

std::vector<Laid> Installation() {
    std::vector<Laid> laid = {
        {kInstall + "\\QQ.exe", -1},
        {kInstall + "\\LoginLogo\\LogoInfo.dat", -1},
        {kInstall + "\\LoginLogo\\old.gif", 8},
        {kAccount + "\\Msg.db", -1},
    };
    for (int folder = 0; folder < kBulkFolders; ++folder)
        for (int file = 0; file < kBulkFilesPerFolder; ++file)
            laid.push_back({kBulk + "\\" + std::to_string(100 + folder) + "\\c" + std::to_string(1000 + file) + ".tmp", 0});
    // In the order they are swept, the unticked 10001\CustomFaceRecv aside.
    Category(laid, kAccount + "\\CacheFolder", 0);
    Category(laid, kInstall + "\\ad", 1);
    Category(laid, kInstall + "\\Cache", 2);
    Category(laid, kInstall + "\\QQTemp", 2);
    Category(laid, kInstall + "\\QRingFiles", 3);
    Category(laid, kAccount + "\\FlashScene", 6);
    Category(laid, kAccount + "\\CustomFaceRecv", 5);
    Category(laid, kInstall + "\\PaiPai", 7);
    return laid;
}

// Where each fault lies: all in categories the sweep reaches after the bulk.
const std::string kHeldFile = kInstall + "\\ad\\junk.dat";
const std::string kReadOnlyFile = kInstall + "\\Cache\\sub\\deep.dat";
const std::string kUnlistable = kInstall + "\\QRingFiles";
const std::vector<std::string> kVanishing = {kInstall + "\\QQTemp", kAccount + "\\FlashScene"};
// Files that appear while the run is held: in the folder being swept, in a category still to
// come, in no category, in an unticked one.
struct Appearing {
    std::string path;
    Fate whileHeld;  // on the held run
    Fate later;      // on the run once the faults are gone
};
const std::vector<Appearing> kAppearing = {
    {kBulk + "\\new\\appeared.dat", Fate::MayGo, Fate::Goes},
    {kInstall + "\\PaiPai\\appeared.dat", Fate::Goes, Fate::Goes},
    {kInstall + "\\appeared.txt", Fate::Stays, Fate::Stays},
    {kAccount + "\\CustomFaceRecv\\appeared.jpg", Fate::Stays, Fate::Stays},
};

struct Case {
    const char* name;
    bool heldOpen = false;
    bool readOnly = false;
    bool unlistable = false;
    bool vanishing = false;
    bool appearing = false;

    int refusals() const { return heldOpen + readOnly + unlistable; }
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('\\')); }

bool Below(const std::string& path, const std::string& folder) { return path.starts_with(folder + "\\"); }

// The faults laid before the run, undone by release().
class Faults {
public:
    explicit Faults(const Case& c) : case_(c) {
        if (c.heldOpen) {
            heldFile_.reset(CreateFileW(e2e::widen(kHeldFile).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!heldFile_) throw e2e::Error("cannot hold " + kHeldFile);
        }
        if (c.readOnly && !SetFileAttributesW(e2e::widen(kReadOnlyFile).c_str(), FILE_ATTRIBUTE_READONLY))
            throw e2e::Error("cannot protect " + kReadOnlyFile);
        if (c.unlistable) {
            heldFolder_.reset(CreateFileW(e2e::widen(kUnlistable).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            if (!heldFolder_) throw e2e::Error("cannot hold " + kUnlistable);
            WIN32_FIND_DATAW entry;
            if (win32::UniqueFindHandle(FindFirstFileW(e2e::widen(kUnlistable + "\\*").c_str(), &entry)))
                throw e2e::Error(kUnlistable + " can still be listed");
        }
    }

    void release() {
        heldFile_.reset();
        heldFolder_.reset();
        if (case_.readOnly) SetFileAttributesW(e2e::widen(kReadOnlyFile).c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    // What a run may do to a file laid before it, while these faults hold.
    Fate fateOf(const std::string& path, bool ticked) const {
        if (!ticked) return Fate::Stays;
        if (case_.heldOpen && Below(path, FolderOf(kHeldFile))) return path == kHeldFile ? Fate::Stays : Fate::MayGo;
        if (case_.readOnly && Below(path, kInstall + "\\Cache"))
            return path == kReadOnlyFile ? Fate::Stays : Fate::MayGo;
        if (case_.unlistable && Below(path, kUnlistable)) return Fate::Stays;
        return Fate::Goes;
    }

private:
    Case case_;
    win32::UniqueFile heldFile_;
    win32::UniqueFile heldFolder_;
};

// The bulk's folders in the order the platform lists them, which is the sweep's.
std::vector<std::string> BulkFoldersInListingOrder() {
    std::vector<std::string> folders;
    e2e::ForEachFile(kBulk, [&](const std::string& path, std::int64_t) {
        if (folders.empty() || folders.back() != FolderOf(path)) folders.push_back(FolderOf(path));
    });
    return folders;
}

// While the run is held: the changes of the disk the case makes mid-run. Gives the files that
// appeared, with their digests, for the before-and-after check.
sorvex::test::TreeDigest ChangeMidRun(const Case& c, const std::vector<std::string>& bulkOrder) {
    // The last bulk folders are still untouched: the run is held inside the bulk.
    for (std::size_t i = bulkOrder.size() - kVanishingBulkFolders; i < bulkOrder.size(); ++i) {
        if (e2e::TallyFiles(bulkOrder[i]).files != kBulkFilesPerFolder)
            throw e2e::Error("the sweep outran the held run at " + bulkOrder[i] + "; lay more files");
    }
    if (c.vanishing) {
        for (std::size_t i = bulkOrder.size() - kVanishingBulkFolders; i < bulkOrder.size(); ++i)
            e2e::RemoveTree(bulkOrder[i]);
        for (const std::string& folder : kVanishing) e2e::RemoveTree(folder);
    }
    sorvex::test::TreeDigest appeared;
    if (c.appearing) {
        for (const Appearing& file : kAppearing) {
            const std::string content = "appeared during the run: " + file.path;
            e2e::LayFile(file.path, content);
            appeared[file.path] = sorvex::test::ContentDigest(content);
        }
    }
    return appeared;
}

std::vector<std::string> ChartTexts(const e2e::Window& cleaner) {
    std::vector<std::string> charts;
    for (const e2e::Control& control : cleaner.controls())
        if (e2e::sameClassName(control.className(), "SorvexChart")) charts.push_back(control.text());
    return charts;
}

std::string Bars(std::int64_t before, std::int64_t after) {
    return "清理前: " + std::to_string(before) + "\n清理后: " + std::to_string(after);
}

// The result box against the disk before and after, and the line telling what stayed.
void ExpectFiguresOfTheDisk(const e2e::Window& cleaner, const std::string& result, const e2e::DiskTally& before,
                            const e2e::DiskTally& after, int refusals) {
    std::string expected = e2e::Qq2008ResultText(before.files - after.files, before.bytes / 1024 - after.bytes / 1024);
    if (refusals) expected += "\r\n" + sorvex::SweepReportLine({.undeleted = refusals});
    EXPECT_EQ(result, expected);
    const std::vector<std::string> charts = ChartTexts(cleaner);
    EXPECT_TRUE(std::ranges::find(charts, Bars(before.files, after.files)) != charts.end())
        << ::testing::PrintToString(charts);
    EXPECT_TRUE(std::ranges::find(charts, Bars(before.bytes / 1024, after.bytes / 1024)) != charts.end())
        << ::testing::PrintToString(charts);
}

// Closes the result box and waits until the window takes input again.
void ExpectUsableAfter(const e2e::Window& cleaner, const e2e::MessageBoxWindow& result) {
    const e2e::Control go = cleaner.control("Button", "开始清理(&Go)");
    const e2e::Control checklist = cleaner.controlOfClass("ListBox", 0);
    const e2e::Control bar = cleaner.controlOfClass("msctls_progress32", 0);
    result.press(IDOK);
    EXPECT_TRUE(e2e::poll([&] { return go.isEnabled() && checklist.isEnabled() && !bar.isVisible(); }))
        << "the window did not come back after the run";
    for (const char* caption : {"浏览(&V)", "推荐(&G)", "全选(&A)", "全不选(&N)"})
        EXPECT_TRUE(cleaner.control("Button", caption).isEnabled()) << caption;
}

class SweepFaults : public ::testing::TestWithParam<Case> {};

TEST_P(SweepFaults, TheRunEndsTellsWhatStayedAndTheWindowSweepsAgain) {
    const Case& c = GetParam();
    const std::vector<Laid> laid = Installation();
    for (const Laid& file : laid) e2e::LayFile(file.path, "content of " + file.path);
    e2e::SetRegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\TENCENT\\QQ", "Install", kInstall);
    const std::vector<std::string> bulkOrder = BulkFoldersInListingOrder();
    ASSERT_EQ(bulkOrder.size(), static_cast<std::size_t>(kBulkFolders));
    // The run is held once the first file it lists has gone.
    std::string firstSwept;
    e2e::ForEachFile(bulkOrder.front(), [&](const std::string& path, std::int64_t) {
        if (firstSwept.empty()) firstSwept = path;
    });
    sorvex::test::TreeDigest before = e2e::DigestFiles({kInstall});

    auto app = e2e::StartSorvex();
    const e2e::Window cleaner = e2e::OpenChecklistWindow(app, "QQ2008所产生的垃圾文件", "——QQ2008垃圾文件清理");
    ASSERT_EQ(cleaner.controlOfClass("Edit", 0).text(), kInstall);
    const std::vector<bool> ticked = e2e::TicksOf(e2e::ListBox(cleaner.controlOfClass("ListBox", 0)));
    const auto isTicked = [&](int category) {
        return category >= 0 && static_cast<std::size_t>(category) < ticked.size() && ticked[category];
    };

    Faults faults(c);
    const e2e::DiskTally figuresBefore = e2e::TallyFiles(kInstall);
    e2e::PressGoAndConfirm(app, cleaner);
    ASSERT_TRUE(e2e::poll([&] { return !e2e::Exists(firstSwept); }, 60s)) << "the sweep never started";
    sorvex::test::TreeDigest appeared;
    e2e::WhileRunPaused(app, cleaner, [&] { appeared = ChangeMidRun(c, bulkOrder); });
    const e2e::MessageBoxWindow result = e2e::WaitForResult(app);
    const e2e::DiskTally figuresAfter = e2e::TallyFiles(kInstall);
    std::printf("%d files before the run, %d after it; the run said:\n%s\n", figuresBefore.files, figuresAfter.files,
                result.text().c_str());
    ExpectFiguresOfTheDisk(cleaner, result.text(), figuresBefore, figuresAfter, c.refusals());
    e2e::saveScreenshot(cleaner, e2e::screenshotPath(std::string("sweep_faults_") + c.name));
    ExpectUsableAfter(cleaner, result);

    // Only what a fault held, what the run may not have reached, and what it must not take stay.
    faults.release();
    std::map<std::string, Fate> fates;
    for (const Laid& file : laid) fates[file.path] = faults.fateOf(file.path, isTicked(file.category));
    for (const Appearing& file : kAppearing) fates[file.path] = file.whileHeld;
    before.insert(appeared.begin(), appeared.end());
    const auto fate = [&](const std::string& path) {
        const auto found = fates.find(path);
        return found == fates.end() ? Fate::Stays : found->second;
    };
    const sorvex::test::TreeDigest afterFault = e2e::DigestFiles({kInstall});
    const std::vector<std::string> wrong = sorvex::test::DigestFaults(before, afterFault, fate);
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);

    // With the faults gone, Go sweeps what they held, and has nothing to tell.
    const e2e::DiskTally secondBefore = e2e::TallyFiles(kInstall);
    const e2e::MessageBoxWindow second = e2e::GoAndConfirm(app, cleaner);
    ExpectFiguresOfTheDisk(cleaner, second.text(), secondBefore, e2e::TallyFiles(kInstall), 0);
    ExpectUsableAfter(cleaner, second);
    for (const Laid& file : laid) fates[file.path] = isTicked(file.category) ? Fate::Goes : Fate::Stays;
    for (const Appearing& file : kAppearing) fates[file.path] = file.later;
    const std::vector<std::string> left = sorvex::test::DigestFaults(afterFault, e2e::DigestFiles({kInstall}), fate);
    EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);

    cleaner.close();
    EXPECT_TRUE(cleaner.waitGone());
}

INSTANTIATE_TEST_SUITE_P(MidRun, SweepFaults,
                         ::testing::Values(Case{.name = "HeldOpen", .heldOpen = true},
                                           Case{.name = "ReadOnly", .readOnly = true},
                                           Case{.name = "Unlistable", .unlistable = true},
                                           Case{.name = "Vanishing", .vanishing = true},
                                           Case{.name = "Appearing", .appearing = true},
                                           Case{.name = "AllAtOnce",
                                                .heldOpen = true,
                                                .readOnly = true,
                                                .unlistable = true,
                                                .vanishing = true,
                                                .appearing = true}),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
