// The folder tools through the Win32 provider on names the Win32 path rules would rewrite, and on
// links at or on the way to a category folder, with sentinels beside the category: what only the
// real platform shows, since GetFullPathNameW is the one that drops final dots and blanks.

#include "platform/win32/Win32Services.h"
#include "cleanup/Sweep.h"
#include "folder_shortcuts.h"
#include "support/Fixture.h"
#include "win32/Utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace sorvex::e2e {

namespace {

// The entry exactly as spelled, whatever the Win32 path rules would make of the spelling.
std::string Exact(const std::string& path) { return win32::Narrow(Verbatim(path)); }

bool Present(Services& sys, const std::string& path) {
    return sys.fileExists(Exact(path)) || sys.folderExists(Exact(path));
}

struct OddName {
    const char* name;
    std::vector<std::string> files;  // below the category
    std::vector<std::string> keepFiles;
    std::vector<std::string> keepFolders;
    std::vector<std::string> left;  // files below the category after the sweep
};

class OddNames : public ::testing::TestWithParam<OddName> {};

std::ostream& operator<<(std::ostream& out, const OddName& c) { return out << c.name; }

TEST_P(OddNames, AreAddressedAsListedAndNothingBesideTheCategoryGoes) {
    const OddName& c = GetParam();
    ScratchFolder scratch;
    const std::vector<std::string> sentinels = {scratch.file("sentinel.txt", "sentinel"),
                                                scratch.file("top\\beside.mp3", "sentinel"),
                                                scratch.file("top\\sibling\\beside.mp3", "sentinel")};
    std::int64_t bytes = 0;
    for (const std::string& f : c.files) {
        scratch.file("top\\cat\\" + f, f);  // its own name as content: sizes differ
        bytes += static_cast<std::int64_t>(f.size());
    }
    const std::string cat = scratch.path() + "top\\cat";
    Win32Services sys;
    const KeepRules keep{c.keepFiles, c.keepFolders};

    EXPECT_EQ(CountFiles(sys, cat), static_cast<std::int32_t>(c.files.size()));
    EXPECT_EQ(GetFolderSize(sys, cat), bytes);
    SweepReport report;
    EXPECT_TRUE(ClearFolder(sys, cat, false, keep, report));
    EXPECT_FALSE(report.anything());
    for (const std::string& sentinel : sentinels) EXPECT_TRUE(sys.fileExists(sentinel)) << sentinel;
    for (const std::string& f : c.files) {
        const bool left = std::find(c.left.begin(), c.left.end(), f) != c.left.end();
        EXPECT_EQ(Present(sys, cat + "\\" + f), left) << '"' << f << '"';
    }
    EXPECT_EQ(CountFiles(sys, cat), static_cast<std::int32_t>(c.left.size()));
    EXPECT_TRUE(sys.folderExists(cat));
}

INSTANTIATE_TEST_SUITE_P(
    Win32, OddNames,
    ::testing::Values(
        OddName{"DotDotBlank", {".. \\in.txt", "own.txt"}, {}, {}, {}},
        OddName{"ThreeDots", {"...\\in.txt", "...\\...\\deeper.txt"}, {}, {}, {}},
        OddName{"Blank", {" \\in.txt", " \\ \\deeper.txt", "own.txt"}, {}, {}, {}},
        OddName{"BlanksOnly", {"   \\in.txt"}, {}, {}, {}},
        OddName{"FolderWithABlankBesideAKeptOne", {"x \\in.txt", "x\\kept.txt"}, {}, {"x"}, {"x\\kept.txt"}},
        OddName{"FolderWithADotBesideAKeptOne", {"Default.\\in.txt", "Default\\kept.txt"}, {}, {"Default"},
                {"Default\\kept.txt"}},
        OddName{"FileWithADotBesideAKeptOne", {"male.gif.", "male.gif", "sub\\male.gif.", "sub\\male.gif"},
                {"male.gif"}, {}, {"male.gif", "sub\\male.gif"}},
        OddName{"FileWithABlankBesideAKeptOne", {"x ", "x"}, {"x"}, {}, {"x"}}),
    [](const ::testing::TestParamInfo<OddName>& c) { return std::string(c.param.name); });

// Below a product's base folder no link is followed on the way to a category or at it; the base
// itself may be a link, and is resolved once.
TEST(ClearFolderBelow, FollowsNoLinkOnTheWayToTheCategoryButTheBase) {
    ScratchFolder scratch;
    const std::string kept1 = scratch.file("target\\Logs\\kept.log", "sentinel");
    const std::string kept2 = scratch.file("target\\kept.txt", "sentinel");
    scratch.folder("product\\Tencent");
    scratch.hostFolderLink("product\\Tencent\\Logs", "target");
    scratch.hostFolderLink("product\\QQ", "target");
    const std::string base = scratch.path() + "product";
    Win32Services sys;

    SweepReport report;
    EXPECT_FALSE(ClearFolderBelow(sys, base, "Tencent\\Logs", false, {}, report));  // the category is a link
    EXPECT_FALSE(ClearFolderBelow(sys, base, "QQ\\Logs", false, {}, report));       // a folder on the way is one
    EXPECT_EQ(report.unsafeFolders, 2);
    EXPECT_TRUE(sys.fileExists(kept1));
    EXPECT_TRUE(sys.fileExists(kept2));

    // A product moved with a link: its folders are swept where they are.
    scratch.file("moved\\Tencent\\Logs\\junk.log", "junk");
    const std::string link = scratch.hostFolderLink("movedLink", "moved");
    SweepReport moved;
    EXPECT_TRUE(ClearFolderBelow(sys, link, "Tencent\\Logs", false, {}, moved));
    EXPECT_FALSE(moved.anything());
    EXPECT_FALSE(sys.fileExists(scratch.path() + "moved\\Tencent\\Logs\\junk.log"));
    EXPECT_TRUE(sys.folderExists(scratch.path() + "moved\\Tencent\\Logs"));
}

}  // namespace

}  // namespace sorvex::e2e
