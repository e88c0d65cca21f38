// A sweep while someone who may write into a cache folder changes the disk under it: a folder the
// sweep is in, the category folder itself, or an account folder above it, renamed and replaced by
// a link to a folder of files with the same names. Nothing outside may go, nothing is deleted
// through the link, and what the run says it deleted is what is gone from the disk.

#include "cleanup/Sweep.h"
#include "folder_shortcuts.h"
#include "fakes/TestServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace sorvex {
namespace {

using test::TestServices;

constexpr int kFiles = 60;

std::string FileName(int i) { return std::to_string(i) + ".dat"; }

// `kFiles` files in `folder`, each holding its own name, and the same names in `twin`, a folder
// outside every cache, as sentinels.
void LayTwins(TestServices& sys, const std::string& folder, const std::string& twin) {
    for (int i = 0; i < kFiles; ++i) {
        sys.makeFile(folder + "\\" + FileName(i), "cache " + FileName(i));
        sys.makeFile(twin + "\\" + FileName(i), "sentinel " + FileName(i));
    }
}

int SentinelsIntact(TestServices& sys, const std::string& twin) {
    int intact = 0;
    for (int i = 0; i < kFiles; ++i) intact += sys.readFile(twin + "\\" + FileName(i)) == "sentinel " + FileName(i);
    return intact;
}

// The cache files still in `folder`.
int CacheFilesLeft(TestServices& sys, const std::string& folder) {
    int left = 0;
    for (int i = 0; i < kFiles; ++i) left += sys.readFile(folder + "\\" + FileName(i)) == "cache " + FileName(i);
    return left;
}

// The folder the swap moves (to C:\moved) and replaces by a link to C:\outside, and the path
// from it to the folder whose files the sweep deletes; C:\outside holds the same path and names.
struct Swap {
    const char* name;
    std::string moved;
    std::string below;  // "" or "\\Temp"
    std::function<bool(SweepRun&)> sweep;

    std::string swept() const { return moved + below; }
    std::string twin() const { return "C:\\outside" + below; }
    std::string sweptAfterTheMove() const { return "C:\\moved" + below; }
};

class DiskSwap : public ::testing::TestWithParam<Swap> {};

// The swap comes between two deletions of a running sweep, the tenth file gone.
TEST_P(DiskSwap, NothingOutsideGoesAndTheFiguresAreThoseOfTheDisk) {
    const Swap& c = GetParam();
    TestServices sys;
    LayTwins(sys, c.swept(), c.twin());
    sys.makeFile("C:\\outside\\deeper\\keep.txt", "sentinel");
    int deletions = 0;
    bool swapped = false;
    sys.beforeRemoval = [&](std::string_view) {
        if (++deletions == 10 && !swapped) {
            swapped = true;
            sys.swapForLink(c.moved, "C:\\moved", "C:\\outside");
        }
        return true;
    };
    SweepRun run(sys, SweepRun::Mode::Deleting);
    c.sweep(run);

    ASSERT_TRUE(swapped);
    EXPECT_EQ(SentinelsIntact(sys, c.twin()), kFiles);
    EXPECT_EQ(sys.readFile("C:\\outside\\deeper\\keep.txt"), "sentinel");
    for (const std::string& removed : sys.removed()) EXPECT_EQ(removed.find("outside"), std::string::npos) << removed;
    // What the run counts as deleted is exactly what left the disk: the files it listed, which it
    // goes on deleting in the folder it holds open, wherever that was moved.
    const int left = CacheFilesLeft(sys, c.sweptAfterTheMove());
    const auto total = run.plan().totals.find(0);
    const int deleted = total == run.plan().totals.end() ? 0 : total->second.files;
    EXPECT_EQ(deleted, kFiles - left);
    EXPECT_EQ(static_cast<int>(run.plan().files.size()), deleted);
}

bool SweepBelow(SweepRun& run, std::string_view base, std::string_view relative) {
    return run.clearFolderBelow(base, relative, true, {}, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, DiskSwap,
    ::testing::Values(
        // The folder the sweep is in, below its category.
        Swap{"SubfolderOfTheCategory", "C:\\QQ\\Cache\\sub", "",
             [](SweepRun& run) { return run.clearFolder("C:\\QQ\\Cache", false, {}, 0); }},
        // The category folder itself, opened from its base.
        Swap{"CategoryFolder", "C:\\QQ\\Cache", "", [](SweepRun& run) { return SweepBelow(run, "C:\\QQ", "Cache"); }},
        // An account folder on the way from the base to the category.
        Swap{"AccountFolder", "C:\\QQ\\12345", "\\Temp",
             [](SweepRun& run) { return SweepBelow(run, "C:\\QQ", "12345\\Temp"); }},
        // A category folder given by its text, as QQLive's settings give it, to be removed at the end.
        Swap{"FolderFromSettings", "C:\\Cache\\QQLive", "",
             [](SweepRun& run) { return run.clearFolder("C:\\Cache\\QQLive", true, {}, 0); }}),
    [](const ::testing::TestParamInfo<Swap>& c) { return std::string(c.param.name); });

// Swapped before its sweep reaches it (between the planning run and the deleting one, say): the
// link is found where the folder was and is neither entered nor removed through.
TEST(DiskSwap, ACategorySwappedBeforeItsSweepIsRefusedUntouched) {
    TestServices sys;
    LayTwins(sys, "C:\\QQ\\12345\\Temp", "C:\\outside\\Temp");
    sys.swapForLink("C:\\QQ\\12345", "C:\\QQ\\moved", "C:\\outside");
    SweepReport report;
    EXPECT_FALSE(ClearFolderBelow(sys, "C:\\QQ", "12345\\Temp", true, {}, report));
    EXPECT_EQ(report.unsafeFolders, 1);
    EXPECT_EQ(SentinelsIntact(sys, "C:\\outside\\Temp"), kFiles);
    EXPECT_TRUE(sys.removed().empty());
    EXPECT_EQ(CacheFilesLeft(sys, "C:\\QQ\\moved\\Temp"), kFiles);
}

}  // namespace
}  // namespace sorvex
