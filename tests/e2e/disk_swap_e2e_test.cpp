// The attack on a deleter, through the real Sorvex.exe: someone who may write into a cache folder
// waits until the sweep is in it, then moves a folder of the cache away and puts a link in its
// place to a folder of files with the same names. The run is held by Browse at a known point of
// the sweep (its own message pump answers with the folder dialog), the disk is changed, and the
// dialog is cancelled. Also links laid inside a category before the run: one to a file, which
// Wine can only follow, and one to an empty folder, which Wine's removal would remove. Every file
// outside the installation is byte-equal afterwards, and the result box gives the disk's figures.

#include "disk_tally.h"
#include "driver/text.h"
#include "installation.h"
#include "sorvex_app.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string kInstall = "C:\\Swap\\QQ2008";
// The first category swept, large enough that the run is held inside it.
const std::string kBulk = kInstall + "\\QQFileCache";
constexpr int kBulkFolders = 20;
constexpr int kBulkFilesPerFolder = 200;
// Outside every category: the twins a link points at, and the targets of the links laid before.
const std::string kOutside = "C:\\Outside";

std::string BulkFile(int folder, int file) {
    return std::to_string(100 + folder) + "\\c" + std::to_string(1000 + file) + ".tmp";
}

enum class Attack { Subfolder, Category, FileLink, EmptyFolderLink };

struct Case {
    const char* name;
    Attack attack;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('\\')); }

// The bulk's folders in the order the platform lists them, which is the sweep's.
std::vector<std::string> BulkFoldersInListingOrder() {
    std::vector<std::string> folders;
    e2e::ForEachFile(kBulk, [&](const std::string& path, std::int64_t) {
        if (folders.empty() || folders.back() != FolderOf(path)) folders.push_back(FolderOf(path));
    });
    return folders;
}

// The installation, and outside it the same bulk again as sentinels: C:\Outside\QQFileCache\...
// has every name the cache has.
void Lay() {
    e2e::LayFile(kInstall + "\\QQ.exe", "program");
    for (int folder = 0; folder < kBulkFolders; ++folder)
        for (int file = 0; file < kBulkFilesPerFolder; ++file) {
            e2e::LayFile(kBulk + "\\" + BulkFile(folder, file), "cache");
            e2e::LayFile(kOutside + "\\QQFileCache\\" + BulkFile(folder, file), "sentinel " + BulkFile(folder, file));
        }
    e2e::LayFile(kInstall + "\\QQTemp\\junk.dat", "junk");
    e2e::LayFile(kOutside + "\\target.txt", "the file a link points at");
    e2e::LayFile(kOutside + "\\keep.txt", "beside the empty folder");
    CreateDirectoryW(e2e::widen(kOutside + "\\empty").c_str(), nullptr);
    e2e::SetRegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\TENCENT\\QQ", "Install", kInstall);
}

// Moves `folder` to `movedTo`, inside the installation, and puts a link to `target` in its place.
void SwapForLink(const std::string& folder, const std::string& movedTo, const std::string& target) {
    if (!MoveFileW(e2e::widen(folder).c_str(), e2e::widen(movedTo).c_str())) throw e2e::Error("cannot move " + folder);
    sorvex::e2e::MakeHostFolderLink(folder, target);
}

class DiskSwap : public ::testing::TestWithParam<Case> {};

TEST_P(DiskSwap, NothingOutsideTheInstallationChanges) {
    const Case& c = GetParam();
    Lay();
    const std::vector<std::string> bulkOrder = BulkFoldersInListingOrder();
    ASSERT_EQ(bulkOrder.size(), static_cast<std::size_t>(kBulkFolders));
    const std::string last = bulkOrder.back();  // untouched while the run is held
    const std::string lastName = last.substr(last.rfind('\\') + 1);
    if (c.attack == Attack::FileLink)
        sorvex::e2e::MakeHostFileLink(kInstall + "\\QQTemp\\f.lnk", kOutside + "\\target.txt");
    if (c.attack == Attack::EmptyFolderLink)
        sorvex::e2e::MakeHostFolderLink(kInstall + "\\QQTemp\\toEmpty", kOutside + "\\empty");
    const sorvex::test::TreeDigest outside = e2e::DigestFiles({kOutside});
    std::string firstSwept;
    e2e::ForEachFile(bulkOrder.front(), [&](const std::string& path, std::int64_t) {
        if (firstSwept.empty()) firstSwept = path;
    });

    auto app = e2e::StartSorvex();
    const e2e::Window cleaner = e2e::OpenChecklistWindow(app, "QQ2008所产生的垃圾文件", "——QQ2008垃圾文件清理");
    const e2e::DiskTally before = e2e::TallyFiles(kInstall);
    e2e::PressGoAndConfirm(app, cleaner);
    ASSERT_TRUE(e2e::poll([&] { return !e2e::Exists(firstSwept); }, 60s)) << "the sweep never started";
    e2e::WhileRunPaused(app, cleaner, [&] {
        if (e2e::TallyFiles(last).files != kBulkFilesPerFolder) throw e2e::Error("the sweep outran the held run");
        if (c.attack == Attack::Subfolder) SwapForLink(last, kInstall + "\\moved", kOutside + "\\QQFileCache\\" + lastName);
        if (c.attack == Attack::Category) SwapForLink(kBulk, kInstall + "\\moved", kOutside + "\\QQFileCache");
    });
    const e2e::MessageBoxWindow result = e2e::WaitForResult(app);
    const e2e::DiskTally after = e2e::TallyFiles(kInstall);
    std::printf("%d files before the run, %d after it; the run said:\n%s\n", before.files, after.files,
                result.text().c_str());

    EXPECT_TRUE(sorvex::test::DigestFaults(outside, e2e::DigestFiles({kOutside}),
                                           [](const std::string&) { return sorvex::test::Fate::Stays; })
                    .empty())
        << "a file outside the installation changed or went";
    EXPECT_TRUE(e2e::Exists(kOutside + "\\empty"));
    // The figures are those of the disk: every cache file the sweep reached went, wherever it was
    // moved meanwhile, and the link is neither measured nor swept.
    EXPECT_TRUE(result.text().starts_with(
        e2e::Qq2008ResultText(before.files - after.files, before.bytes / 1024 - after.bytes / 1024)))
        << result.text();
    // A subfolder moved out of the cache before the sweep reached it is no longer in it, and the
    // link in its place is not entered. (A category moved while the sweep is in it is swept on
    // where it went on Windows, which deletes through the open folder; Wine deletes by a path,
    // which now leads through the link, so there the rest stays, told entry by entry.)
    if (c.attack == Attack::Subfolder) {
        EXPECT_EQ(e2e::TallyFiles(kInstall + "\\moved").files, kBulkFilesPerFolder);
    }
    if (c.attack != Attack::Category) {
        const char* told = c.attack == Attack::Subfolder ? "跳过了 1 个不安全的文件夹" : "留下了 1 个链接";
        EXPECT_NE(result.text().find(told), std::string::npos) << result.text();
    }
    result.press(IDOK);
    cleaner.close();
    EXPECT_TRUE(cleaner.waitGone());
}

INSTANTIATE_TEST_SUITE_P(Attacks, DiskSwap,
                         ::testing::Values(Case{"Subfolder", Attack::Subfolder}, Case{"Category", Attack::Category},
                                           Case{"FileLink", Attack::FileLink},
                                           Case{"EmptyFolderLink", Attack::EmptyFolderLink}),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
