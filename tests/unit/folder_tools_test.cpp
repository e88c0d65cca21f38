// The folder tools on real temporary trees, through the test provider.

#include "cleanup/Measure.h"
#include "cleanup/Sweep.h"
#include "cleanup/ProtectedFolders.h"
#include "base/PathText.h"
#include "folder_shortcuts.h"
#include "fakes/TestServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sorvex {
namespace {

using test::TestServices;

// Unsigned and 64 bits wide, so that products such as 7 * GiB keep their value past the 32-bit
// limit.
constexpr std::uint64_t GiB = 1ull << 30;

// ---------------------------------------------------------------------------------------------
// Path helpers

struct TextCase {
    std::string input;  // std::string, so a case may hold a byte 0
    std::string expected;
};

// Blanks here are the bytes up to 32, trimmed at both ends; 127 and the bytes above it stay.
// Nothing left after trimming gives an empty text and not a lone backslash, which would name the
// root of the current drive. A final forward slash does not count as the ending, so "D:/QQ/" gains
// a backslash.
TEST(AddPathSlash, TrimsBlankBytesAndEndsInOneBackslash) {
    // The case with control characters gives its length, 8, because it ends in a zero byte: one
    // byte, five of path, then 0x1f and 0. Without the length the text would stop before that
    // zero.
    const TextCase cases[] = {
        {"", ""},
        {"   ", ""},
        {"\t \r\n", ""},
        {"D:\\Program Files\\Tencent\\QQ2008   ", "D:\\Program Files\\Tencent\\QQ2008\\"},
        {"D:\\QQ\t\t", "D:\\QQ\\"},
        {"  \tD:\\QQ", "D:\\QQ\\"},
        {std::string("\x01" "D:\\QQ\x1f\0", 8), "D:\\QQ\\"},
        {"D:\\QQ\\", "D:\\QQ\\"},
        {"D:\\QQ\\  ", "D:\\QQ\\"},
        {"D:\\QQ\\\\", "D:\\QQ\\\\"},
        {"D:\\a\\\\b", "D:\\a\\\\b\\"},
        {"D:/QQ/", "D:/QQ/\\"},
        {"QQ2008", "QQ2008\\"},
        {"!", "!\\"},
        {"D:\\QQ\x7f", "D:\\QQ\x7f\\"},
        {"D:\\腾讯\\聊天记录", "D:\\腾讯\\聊天记录\\"},
        {"　D:\\QQ　", "　D:\\QQ　\\"},  // ideographic spaces: bytes above 127 are never trimmed
    };
    for (const auto& c : cases) EXPECT_EQ(AddPathSlash(c.input), c.expected) << '"' << c.input << '"';
}

struct NumericCase {
    std::string text;
    bool numeric;
};

// The text is checked byte by byte and not converted, so a run of 25 digits, too long for a 64-bit
// number, still counts. Signs, points and inner blanks do not, and trimming leaves byte 127 in
// place.
TEST(IsNumeric, TrimmedRunOfAsciiDigitsOnly) {
    const NumericCase cases[] = {
        {"10001", true},
        {"  123456 ", true},
        {"\t987654321\r\n", true},
        {"0", true},
        {"00000", true},
        {"1234567890123456789012345", true},
        {"", false},
        {"   ", false},
        {"-123", false},
        {"+123", false},
        {"12a45", false},
        {"12 34", false},
        {"12.5", false},
        {"１２３４５", false},  // full-width digits
        {"/", false},          // the bytes around the digits: 47 and 58
        {":", false},
        {"\x7f" "1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

// ---------------------------------------------------------------------------------------------
// Reading a tree back

// The folder's entries in the platform's listing order; "." and ".." too when asked.
std::vector<std::string> Listed(TestServices& sys, std::string_view folder, bool withDots = false) {
    std::vector<std::string> names;
    const auto listing = sys.openFolder(AddPathSlash(folder));
    FolderEntry entry;
    while (listing && listing->next(entry)) {
        if (withDots || (entry.name != "." && entry.name != "..")) names.push_back(entry.name);
    }
    return names;
}

// Everything below the folder, relative to it; folders end in a backslash. Links are not entered.
std::set<std::string> Tree(TestServices& sys, std::string_view folder, const std::string& prefix = "") {
    std::set<std::string> paths;
    const auto listing = sys.openFolder(AddPathSlash(folder));
    FolderEntry entry;
    while (listing && listing->next(entry)) {
        if (entry.name == "." || entry.name == "..") continue;
        const std::string relative = prefix + entry.name + (entry.isFolder() ? "\\" : "");
        paths.insert(relative);
        // the folder as listed: a name that ends in blanks stays as it is
        if (entry.isFolder() && !entry.isFolderLink()) {
            paths.merge(Tree(sys, AddPathSlash(folder) + entry.name + "\\", relative));
        }
    }
    return paths;
}

// An entry among those that `fits` with others listed both before and after it; fails the test
// when there is none.
std::string ListedInTheMiddle(TestServices& sys, std::string_view folder,
                              const std::function<bool(const std::string&)>& fits) {
    const auto names = Listed(sys, folder);
    // Starts at 1 and stops one short of the end, so the entry found has neighbours on both sides.
    // Writing i + 1 < size avoids subtracting from an unsigned size, which would wrap round for an
    // empty list.
    for (std::size_t i = 1; i + 1 < names.size(); ++i) {
        if (fits(names[i])) return names[i];
    }
    // This marks the test as failed without ending it, so the caller goes on with an empty name.
    ADD_FAILURE() << "no fitting entry in the middle of " << folder;
    return {};
}

// The names the folder lists before `name`.
std::vector<std::string> ListedBefore(TestServices& sys, std::string_view folder, const std::string& name) {
    // A name that is not listed gives the whole listing, because find then returns the end.
    const auto names = Listed(sys, folder);
    return {names.begin(), std::find(names.begin(), names.end(), name)};
}

// `all` without the given entries and, for folders (ending in a backslash), what is below them.
std::set<std::string> Without(const std::set<std::string>& all, const std::vector<std::string>& gone) {
    std::set<std::string> left;
    for (const auto& path : all) {
        // The prefix is compared only for entries that end in a backslash. A removed "sub\" takes
        // "sub\x.txt" with it, while a removed file "sub" must not take "subway.txt".
        const bool isGone = std::any_of(gone.begin(), gone.end(), [&](const std::string& g) {
            return path == g || (g.ends_with('\\') && path.starts_with(g));
        });
        if (!isGone) left.insert(path);
    }
    return left;
}

// Prefixes each name with `folder` and marks the folders among them with a backslash.
std::vector<std::string> Relative(const std::string& folder, const std::vector<std::string>& names,
                                  const std::set<std::string>& folders) {
    std::vector<std::string> paths;
    // Listed gives bare names and Tree marks folders, so this turns the first form into the second
    // before the two are compared.
    for (const auto& name : names) paths.push_back(folder + name + (folders.contains(name) ? "\\" : ""));
    return paths;
}

// The fixture: a fresh disk per test, and keep lists that never leak from one test to the next.
class FolderToolsTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture object for each test, which gives every test its own
    // disk, hooks and records.
    TestServices sys;
};

// ---------------------------------------------------------------------------------------------
// CountFiles and GetFolderSize

using Measuring = FolderToolsTest;

TEST_F(Measuring, CountsAndSizesEveryFileAtAnyDepthWhateverItsAttributes) {
    sys.makeFile("C:\\cache\\a.txt", "abc");
    sys.makeFile("C:\\cache\\sub\\b.txt", "12345");
    sys.makeFile("C:\\cache\\sub\\deeper\\c.txt", "1234567");
    sys.makeFile("C:\\cache\\hidden.dat", "12345678901");
    sys.setAttributes("C:\\cache\\hidden.dat", attr::Hidden);
    sys.makeFile("C:\\cache\\sub\\system.dat", "1234567890123");
    sys.setAttributes("C:\\cache\\sub\\system.dat", attr::System | attr::Hidden);
    sys.makeFile("C:\\cache\\聊天\\readonly.dat", "12345678901234567");
    sys.setAttributes("C:\\cache\\聊天\\readonly.dat", attr::ReadOnly);
    sys.makeFolder("C:\\cache\\empty");

    // The four spellings name one folder: without and with the final backslash, with blanks to be
    // trimmed, and with a small drive letter and a forward slash. They must not change the result.
    for (const char* folder : {"C:\\cache", "C:\\cache\\", "C:\\cache \t", "c:/cache"}) {
        EXPECT_EQ(CountFiles(sys, folder), 6) << folder;
        // The sizes add up to 56 and no two are alike, so a total that is short by one file shows
        // which file was missed.
        EXPECT_EQ(GetFolderSize(sys, folder), 3 + 5 + 7 + 11 + 13 + 17) << folder;
    }
}

TEST_F(Measuring, FoldersAloneAndWhatIsNoFolderMeasureNothing) {
    sys.makeFolder("C:\\empty\\a\\b\\c");
    sys.makeFolder("C:\\empty\\d");
    sys.makeFile("C:\\file.txt", "content");
    // A path that names a file measures zero as well: its own size is not counted, since only what
    // lies below a folder is.
    for (const char* folder : {"C:\\empty", "C:\\missing", "C:\\file.txt"}) {
        EXPECT_EQ(CountFiles(sys, folder), 0) << folder;
        EXPECT_EQ(GetFolderSize(sys, folder), 0) << folder;
    }
}

TEST_F(Measuring, TotalsAbove4GiBAreExact) {
    // The size needs more than 32 bits: cut to 32, this file would count as 1 byte. With 3 GiB and
    // 3 bytes more the exact total is 7 GiB + 4. Sparse files give such sizes without their
    // contents being written.
    sys.makeSparseFile("C:\\big\\one.bin", 4 * GiB + 1);
    sys.makeSparseFile("C:\\big\\sub\\two.bin", 3 * GiB);
    sys.makeFile("C:\\big\\sub\\three.bin", "123");
    EXPECT_EQ(GetFolderSize(sys, "C:\\big"), static_cast<std::int64_t>(7 * GiB + 4));
    EXPECT_EQ(CountFiles(sys, "C:\\big"), 3);
}

// Pumping lets the window handle a click that starts another measurement while the first is under
// way. Totals kept in shared variables would then mix, so each walk has to count on its own.
TEST_F(Measuring, AMeasurementStartedDuringAPumpLeavesTheOuterOneExact) {
    sys.makeFile("C:\\outer\\a.txt", "1");
    sys.makeFile("C:\\outer\\sub\\b.txt", "22");
    sys.makeFile("C:\\inner\\c.txt", "333");
    std::vector<std::int32_t> nested;
    bool measuring = false;  // the nested measurement pumps too
    sys.onPump = [&] {
        // The flag stops the nested measurement's own pumps from nesting further, which would not
        // end. The limit of three keeps the expected list fixed however many pumps the two outer
        // walks make.
        if (measuring || nested.size() == 3) return;
        measuring = true;
        nested.push_back(CountFiles(sys, "C:\\inner"));
        measuring = false;
    };
    EXPECT_EQ(CountFiles(sys, "C:\\outer"), 2);
    EXPECT_EQ(GetFolderSize(sys, "C:\\outer"), 3);
    EXPECT_EQ(nested, (std::vector<std::int32_t>{1, 1, 1}));
}

TEST_F(Measuring, EmptyOrRelativeFolderIsNeverResolved) {
    // "\Temp" depends on the current drive and "C:Temp" on that drive's current folder, so both
    // count as relative although they look nearly absolute.
    for (const char* folder : {"", "   ", "QQFileCache", "QQFileCache\\", "\\Temp", "C:Temp"}) {
        EXPECT_EQ(CountFiles(sys, folder), 0) << folder;
        EXPECT_EQ(GetFolderSize(sys, folder), 0) << folder;
    }
    // A result of zero could also mean that such a folder was looked up and not found. These
    // counters show that the path was not handed to the disk at all and that no walk began.
    EXPECT_EQ(sys.relativePathsSeen(), 0);
    EXPECT_EQ(sys.pumpCount(), 0);
}

TEST_F(Measuring, FolderLinksAddNothing) {
    sys.makeFile("C:\\outside\\x1.txt", "1111");
    sys.makeFile("C:\\outside\\deep\\x2.txt", "2222");
    sys.makeFile("C:\\cache\\own.txt", "12");
    sys.makeFolderLink("C:\\cache\\link", "C:\\outside");
    std::vector<std::string> listed;
    // Notes the folders opened, since a link that was entered and then discarded would not show in
    // the totals.
    sys.onList = [&](std::string_view folder) { listed.emplace_back(folder); };
    EXPECT_EQ(CountFiles(sys, "C:\\cache"), 1);
    EXPECT_EQ(GetFolderSize(sys, "C:\\cache"), 2);
    // Each measurement lists the cache alone: the link is never entered.
    ASSERT_EQ(listed.size(), 2u);
    // Compared by its end, so the check does not depend on how the walk spells the beginning of an
    // absolute path.
    for (const std::string& folder : listed) EXPECT_TRUE(folder.ends_with("\\cache\\")) << folder;
}

TEST_F(Measuring, ALoopOfLinksEnds) {
    sys.makeFile("C:\\loop\\a\\f.txt", "x");
    // Both links lead to the top again, so following either one would count f.txt over and over
    // instead of once.
    sys.makeFolderLink("C:\\loop\\a\\back", "C:\\loop");
    sys.makeFolderLink("C:\\loop\\self", "C:\\loop");
    EXPECT_EQ(CountFiles(sys, "C:\\loop"), 1);
    EXPECT_EQ(GetFolderSize(sys, "C:\\loop"), 1);
}

// A tree with what the walk must get right: depth, wide folders, links inside and looping back,
// names the path rules would rewrite, files above 4 GiB.
void LayDemandingTree(TestServices& sys) {
    // This file and the next lie beside the folder m, so a walk of m must leave them out. The link
    // in wide3 leads back to the second one, which a walk of the whole tree still counts once.
    sys.makeSparseFile("C:\\t\\huge.bin", 5 * GiB + 3);
    sys.makeFile("C:\\t\\outside-target\\never.txt", "not below the measured folder");
    // Each of the twelve folders gets nine files and one at depth, 120 in all. With the three
    // oddly named files and big.bin the folder m holds 124.
    for (int folder = 0; folder < 12; ++folder) {
        const std::string wide = "C:\\t\\m\\wide" + std::to_string(folder) + "\\";
        // The sizes run from 0 to 19 bytes with the two counters, so a folder that is skipped or
        // counted twice disturbs the byte total as well as the number of files.
        for (int file = 0; file < 9; ++file) sys.makeFile(wide + std::to_string(file) + ".dat", std::string(folder + file, 'x'));
        sys.makeFile(wide + "a\\b\\c\\d\\e\\deep.txt", "deep");
    }
    // On Windows, path rules drop the final blank: ".. " would turn into the parent folder and "x
    // " below into its neighbour "x". Only names addressed exactly as listed give the right
    // totals.
    sys.makeFile("C:\\t\\m\\.. \\inside.txt", "12");
    sys.makeFile("C:\\t\\m\\x \\blank.txt", "123");
    sys.makeFile("C:\\t\\m\\x\\plain.txt", "1234");
    sys.makeFolderLink("C:\\t\\m\\wide3\\out", "C:\\t\\outside-target");
    sys.makeFolderLink("C:\\t\\m\\wide7\\a\\back", "C:\\t\\m");
    sys.makeSparseFile("C:\\t\\m\\wide5\\a\\big.bin", 4 * GiB + 1);
}

TEST_F(Measuring, OnWorkersTheTotalsAreThoseOfTheSingleThreadWalk) {
    LayDemandingTree(sys);
    const std::vector<const char*> folders{"C:\\t", "C:\\t\\m", "C:\\t\\m\\wide3", "C:\\t\\m\\wide7", "C:\\missing"};
    std::vector<FolderFigures> single;
    for (const char* folder : folders) single.push_back(MeasureFolder(sys, folder));
    EXPECT_EQ(single[1].files, 12 * 10 + 4);
    EXPECT_EQ(single[0].bytes, single[1].bytes + static_cast<std::int64_t>(5 * GiB + 3) + 29);

    sys.allowWorkerThreads();
    for (const unsigned threads : {1u, 2u, 4u, 8u}) {
        std::set<std::thread::id> listers;
        sys.onList = [&](std::string_view) { listers.insert(std::this_thread::get_id()); };
        for (std::size_t i = 0; i < folders.size(); ++i) {
            const FolderFigures figures = MeasureFolder({sys, sys, WalkThreads{threads}}, folders[i]);
            EXPECT_EQ(figures.files, single[i].files) << folders[i] << " on " << threads;
            EXPECT_EQ(figures.bytes, single[i].bytes) << folders[i] << " on " << threads;
        }
        EXPECT_FALSE(listers.contains(std::this_thread::get_id())) << "the calling thread listed";
        EXPECT_GE(listers.size(), 1u);
        EXPECT_LE(listers.size(), threads * folders.size());
    }
}

// The calling thread sleeps through the walk but for the messages that come, and handles those.
TEST_F(Measuring, OnWorkersOnlyTheCallingThreadPumpsAndOnlyWhenAMessageComes) {
    LayDemandingTree(sys);
    sys.allowWorkerThreads();
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> pumpedElsewhere = false;
    std::atomic<std::int64_t> listings = 0;
    std::int64_t listingsAtLastPump = -1;
    sys.onPump = [&] {
        if (std::this_thread::get_id() != caller) pumpedElsewhere = true;
        listingsAtLastPump = listings;
    };
    // Every 20th listing a message comes; listings are slow, so the walk outlasts several.
    std::atomic<int> messages = 0;
    sys.onList = [&](std::string_view) {
        if (++listings % 20 == 0) {
            ++messages;
            sys.wake();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const FolderFigures figures = MeasureFolder({sys, sys, WalkThreads{4}}, "C:\\t\\m");
    EXPECT_EQ(figures.files, 12 * 10 + 4);
    EXPECT_FALSE(pumpedElsewhere);
    ASSERT_GE(messages.load(), 3);
    EXPECT_GT(listingsAtLastPump, 0);
    // Once as the walk begins, once at most for each message and once for its end.
    EXPECT_GE(sys.pumpCount(), 2);
    EXPECT_LE(sys.pumpCount(), messages + 2);
}

TEST_F(Measuring, OnWorkersAFailureReachesTheCallerAndNoWorkerOutlivesIt) {
    LayDemandingTree(sys);
    sys.allowWorkerThreads();
    sys.onList = [](std::string_view folder) {
        if (folder.find("wide6") != std::string_view::npos) throw std::runtime_error("unreadable");
    };
    EXPECT_THROW(MeasureFolder(sys, "C:\\t\\m"), std::runtime_error);

    // A pump that throws ends the measurement as well, with every worker joined.
    sys.onList = nullptr;
    sys.onPump = [] { throw std::logic_error("window closed"); };
    EXPECT_THROW(MeasureFolder(sys, "C:\\t\\m"), std::logic_error);
    sys.onPump = nullptr;
    EXPECT_EQ(MeasureFolder(sys, "C:\\t\\m").files, 12 * 10 + 4);
}

// ---------------------------------------------------------------------------------------------
// The window answers during a walk

// A disk that notes, in order, every entry a listing hands out, every deletion and every pump, so
// a test sees whether the window is pumped all through a walk or only now and then.
class WalkTimeline : public TestServices {
public:
    enum class Event { Entry, Deletion, Pump };
    std::vector<Event> events;

    WalkTimeline() {
        onPump = [this] { events.push_back(Event::Pump); };
        onEntry = [this](FolderEntry&) { events.push_back(Event::Entry); };
        beforeRemoval = [this](std::string_view) {
            events.push_back(Event::Deletion);
            return true;
        };
    }

    std::int64_t count(Event kind) const { return std::ranges::count(events, kind); }
    // No two events of this kind without a pump between them.
    bool pumpedBetweenAnyTwo(Event kind) const {
        Event last = Event::Pump;
        for (const Event event : events) {
            if (event == kind && last == kind) return false;
            if (event == kind || event == Event::Pump) last = event;
        }
        return true;
    }
};

// Three files beside a subfolder tree and an empty folder.
void LayOutWalkedTree(TestServices& disk) {
    for (const char* f : {"a.txt", "b.txt", "c.txt", "sub\\d.txt", "sub\\e.txt", "sub\\deeper\\f.txt"})
        disk.makeFile(std::string("C:\\p\\") + f);
    disk.makeFolder("C:\\p\\empty");
}

// A measurement pumps between any two entries it lists, "." and ".." included, at every depth,
// so a flat cache of a hundred thousand files never holds the window still.
TEST(WalkPumping, AMeasurementPumpsBetweenAnyTwoListedEntries) {
    // The three functions are held to the same timeline. The files are laid without content, so
    // the size is zero while the counts are six.
    const std::pair<const char*, std::function<void(TestServices&)>> measurements[] = {
        {"CountFiles", [](TestServices& s) { EXPECT_EQ(CountFiles(s, "C:\\p"), 6); }},
        {"GetFolderSize", [](TestServices& s) { EXPECT_EQ(GetFolderSize(s, "C:\\p"), 0); }},
        {"MeasureFolder", [](TestServices& s) { EXPECT_EQ(MeasureFolder(s, "C:\\p").files, 6); }},
    };
    for (const auto& [name, measure] : measurements) {
        SCOPED_TRACE(name);
        WalkTimeline disk;
        LayOutWalkedTree(disk);
        measure(disk);
        // p: . .. three files sub empty; sub: . .. two files deeper; deeper: . .. f.txt; empty: . ..
        EXPECT_EQ(disk.count(WalkTimeline::Event::Entry), 7 + 5 + 3 + 2);
        EXPECT_TRUE(disk.pumpedBetweenAnyTwo(WalkTimeline::Event::Entry));
    }
}

// The sweep pumps before its first deletion, so what the user did before the click is handled
// before anything goes, and between any two deletions after it.
TEST(WalkPumping, TheSweepPumpsBeforeItsFirstDeletionAndBetweenAnyTwo) {
    // Both ways are run because removing p adds one more deletion at the very end, and that one
    // needs a pump before it too.
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removing the folder" : "keeping the folder");
        WalkTimeline disk;
        LayOutWalkedTree(disk);
        EXPECT_TRUE(ClearFolder(disk, "C:\\p", remove));
        // six files, three folders, and p itself when it goes
        EXPECT_EQ(disk.count(WalkTimeline::Event::Deletion), 9 + (remove ? 1 : 0));
        // Stops the test here when nothing was recorded, since front of an empty vector is
        // undefined.
        ASSERT_FALSE(disk.events.empty());
        EXPECT_EQ(disk.events.front(), WalkTimeline::Event::Pump);
        EXPECT_TRUE(disk.pumpedBetweenAnyTwo(WalkTimeline::Event::Deletion));
    }
}

// A folder that is not there is not walked: nothing is listed and nothing holds the window up.
TEST(WalkPumping, AMissingFolderIsNotWalked) {
    WalkTimeline disk;
    EXPECT_EQ(CountFiles(disk, "C:\\missing"), 0);
    EXPECT_EQ(GetFolderSize(disk, "C:\\missing"), 0);
    EXPECT_TRUE(ClearFolder(disk, "C:\\missing", true));
    // The timeline also holds pumps and deletions, so its being empty rules out all three for the
    // measurements and the sweep together.
    EXPECT_TRUE(disk.events.empty());
}

// ---------------------------------------------------------------------------------------------
// ClearFolder

using Sweeper = FolderToolsTest;

TEST_F(Sweeper, MissingEmptyOrFilePathIsTrueAndTouchesNothing) {
    sys.makeFile("C:\\file.txt", "x");
    for (const char* folder : {"C:\\missing", "", "C:\\file.txt"}) {
        // True means that nothing was left undone, and that holds when there is nothing to clear.
        // A path that names a file is not deleted either, even with the remove flag set.
        EXPECT_TRUE(ClearFolder(sys, folder, false)) << folder;
        EXPECT_TRUE(ClearFolder(sys, folder, true)) << folder;
    }
    EXPECT_TRUE(sys.exists("C:\\file.txt"));
    EXPECT_TRUE(sys.removed().empty());
    EXPECT_EQ(sys.pumpCount(), 0);
}

TEST_F(Sweeper, EmptyFolderStaysWithoutTheRemoveFlagAndGoesWithIt) {
    sys.makeFolder("C:\\kept");
    sys.makeFolder("C:\\gone");
    EXPECT_TRUE(ClearFolder(sys, "C:\\kept", false));
    EXPECT_TRUE(sys.folderExists("C:\\kept"));
    EXPECT_TRUE(sys.removed().empty());
    // Backslash and blanks follow the name, yet the record below shows the plain path: the text is
    // cleaned once and then used for the folder's own removal too.
    EXPECT_TRUE(ClearFolder(sys, "C:\\gone\\  ", true));
    EXPECT_FALSE(sys.exists("C:\\gone"));
    // The folder's own removal addresses it as everything below: by its text trimmed and resolved once.
    EXPECT_EQ(sys.removed(), std::vector<std::string>{"C:\\gone"});
}

TEST_F(Sweeper, SuccessfulSweepLeavesExactlyTheEmptyTopFolder) {
    sys.makeFile("C:\\top\\a.txt", "a");
    sys.makeFile("C:\\top\\hidden.dat");
    // Hidden and system entries are swept like others. Read-only is the attribute that stops a
    // deletion, as the table of refusals further down shows.
    sys.setAttributes("C:\\top\\hidden.dat", attr::Hidden | attr::Archive);
    sys.makeFile("C:\\top\\sub\\system.dat");
    sys.setAttributes("C:\\top\\sub\\system.dat", attr::System | attr::Hidden);
    sys.makeFile("C:\\top\\sub\\deeper\\图片.jpg", "jpg");
    sys.makeFolder("C:\\top\\sub\\empty");
    sys.makeFolder("C:\\top\\隐藏");
    sys.setAttributes("C:\\top\\隐藏", attr::Hidden);
    // The neighbour's name begins with "C:\top", so a comparison without the separator would take
    // it for a part of the swept folder.
    sys.makeFile("C:\\topmost\\neighbour.txt");
    // Counted before the sweep: four files and four folders, eight entries. The record of removals
    // has to be just as long, so nothing went twice and no link in the chain is missing.
    const std::size_t entries = Tree(sys, "C:\\top").size();

    EXPECT_TRUE(ClearFolder(sys, "C:\\top", false));
    EXPECT_TRUE(sys.folderExists("C:\\top"));
    EXPECT_TRUE(Tree(sys, "C:\\top").empty());
    EXPECT_TRUE(sys.exists("C:\\topmost\\neighbour.txt"));

    const auto& removed = sys.removed();
    EXPECT_EQ(removed.size(), entries);
    for (std::size_t i = 0; i < removed.size(); ++i) {
        // The prefix includes the backslash, which also proves that the top folder itself is not
        // among the removals.
        EXPECT_TRUE(removed[i].starts_with("C:\\top\\")) << removed[i];
        // a folder goes only after everything in it
        for (std::size_t j = i + 1; j < removed.size(); ++j) EXPECT_FALSE(removed[j].starts_with(removed[i] + "\\"));
    }
}

// How one entry refuses to go, for the stop-at-the-first-failure cases.
struct Refusal {
    const char* name;
    // Tells which kind of entry to pick from the listing. The function below then receives the
    // full path of that entry and makes it refuse.
    bool folder;
    std::function<void(TestServices&, const std::string&)> make;
};

// The five refusals strike at different moments: at the deletion of a file, at a folder's own
// removal after it was emptied, inside a folder, and at the opening of a folder. The sweep has to
// treat them alike.
const Refusal Refusals[] = {
    {"locked file", false, [](TestServices& s, const std::string& p) { s.failDelete(p); }},
    {"read-only file", false,
     [](TestServices& s, const std::string& p) { s.setAttributes(p, attr::ReadOnly | attr::Archive); }},
    {"stuck subfolder", true, [](TestServices& s, const std::string& p) { s.failRemove(p); }},
    {"subfolder holding a locked file", true,
     [](TestServices& s, const std::string& p) { s.failDelete(p + "\\inside.txt"); }},
    {"subfolder that cannot be listed", true, [](TestServices& s, const std::string& p) { s.failList(p); }},
};

TEST_F(Sweeper, TheFirstRefusalStopsTheSweepAndLeavesEverythingListedAfterIt) {
    for (const auto& refusal : Refusals) {
        SCOPED_TRACE(refusal.name);
        TestServices disk;
        const std::set<std::string> folders = {"d0", "d1", "d2", "d3"};
        for (const auto& f : folders) disk.makeFile("C:\\top\\" + f + "\\inside.txt");
        for (const char* f : {"f0.txt", "f1.txt", "f2.txt", "f3.txt"}) disk.makeFile(std::string("C:\\top\\") + f);
        // Taken before the sweep, because the order is needed afterwards to tell what should be
        // gone from what should remain.
        const auto names = Listed(disk, "C:\\top");
        // the second entry of its kind: one of the same kind went before it, two stay after it
        std::vector<std::string> ofKind;
        std::copy_if(names.begin(), names.end(), std::back_inserter(ofKind),
                     [&](const std::string& n) { return folders.contains(n) == refusal.folder; });
        // There are four of each kind, so the second one has both kinds of neighbours to check.
        // The call to at would throw if the listing were shorter than expected.
        const std::string refusing = ofKind.at(1);
        refusal.make(disk, "C:\\top\\" + refusing);

        EXPECT_FALSE(ClearFolder(disk, "C:\\top", true));
        const auto at = std::find(names.begin(), names.end(), refusing);
        for (auto name = names.begin(); name != names.end(); ++name) {
            const std::string path = "C:\\top\\" + *name;
            // Position decides: names before the refusing one are gone, while that name and those
            // behind it still exist. The iterators can be compared since both come from the same
            // vector.
            EXPECT_EQ(disk.exists(path), name >= at) << *name;
            // Later folders must be untouched inside as well. The refusing folder itself is left
            // out here because a stuck one has already lost its contents when its removal fails.
            if (folders.contains(*name) && name > at) {
                EXPECT_TRUE(disk.exists(path + "\\inside.txt")) << *name;
            }
        }
        EXPECT_TRUE(disk.folderExists("C:\\top"));
    }
}

TEST_F(Sweeper, NoStepIsTakenAfterARefusal) {
    for (const char* f : {"f0.txt", "f1.txt", "f2.txt", "f3.txt", "f4.txt"}) sys.makeFile(std::string("C:\\top\\") + f);
    const std::string refusing = ListedInTheMiddle(sys, "C:\\top", [](const std::string&) { return true; });
    sys.failDelete("C:\\top\\" + refusing);
    // The walk also takes a step for "." and "..", so they have to be in the list from which the
    // number of pumps is derived.
    const auto withDots = Listed(sys, "C:\\top", true);
    const auto position = std::find(withDots.begin(), withDots.end(), refusing) - withDots.begin();
    EXPECT_FALSE(ClearFolder(sys, "C:\\top", false));
    // one pump at the start and one per step taken before the refusing entry
    EXPECT_EQ(sys.pumpCount(), 1 + position);
}

TEST_F(Sweeper, AFailureAtDepthStopsEveryEnclosingWalkWhereItStands) {
    // Folder names at both levels are collected here, and no file shares one, so a lookup by name
    // alone is enough to tell folders from files.
    const std::set<std::string> folders = {"d0", "d1", "d2", "e0", "e1", "e2"};
    for (const char* d : {"d0", "d1", "d2"}) {
        for (const char* f : {"t0.txt", "t1.txt"}) sys.makeFile(std::string("C:\\top\\") + f);
        for (const char* e : {"e0", "e1", "e2"}) {
            for (const char* f : {"m0.txt", "m1.txt"}) sys.makeFile(std::string("C:\\top\\") + d + "\\" + f);
            for (const char* f : {"f0.txt", "f1.txt", "f2.txt"})
                sys.makeFile(std::string("C:\\top\\") + d + "\\" + e + "\\" + f);
        }
    }
    const auto isFolder = [&](const std::string& n) { return folders.contains(n); };
    const auto isFile = [&](const std::string& n) { return !folders.contains(n); };
    // The path to the failing file runs through entries in the middle at all three levels. Each
    // level then has something that must be gone and something that must remain.
    const std::string mid = ListedInTheMiddle(sys, "C:\\top", isFolder);
    const std::string deep = ListedInTheMiddle(sys, "C:\\top\\" + mid, isFolder);
    const std::string failing = ListedInTheMiddle(sys, "C:\\top\\" + mid + "\\" + deep, isFile);
    const std::string midPath = mid + "\\";
    const std::string deepPath = midPath + deep + "\\";

    // Builds the expected losses level by level: at the top, in mid and in deep, whatever is
    // listed before the next step down. Folders in these lists take their contents with them
    // through Without.
    std::vector<std::string> gone = Relative("", ListedBefore(sys, "C:\\top", mid), folders);
    for (const auto& g : Relative(midPath, ListedBefore(sys, "C:\\top\\" + midPath, deep), folders)) {
        gone.push_back(g);
    }
    for (const auto& g : Relative(deepPath, ListedBefore(sys, "C:\\top\\" + deepPath, failing), folders)) {
        gone.push_back(g);
    }
    const std::set<std::string> before = Tree(sys, "C:\\top");
    const std::set<std::string> expected = Without(before, gone);
    // Set after the snapshot of the tree, and before the sweep that has to run into it.
    sys.failDelete("C:\\top\\" + deepPath + failing);

    EXPECT_FALSE(ClearFolder(sys, "C:\\top", false));
    EXPECT_EQ(Tree(sys, "C:\\top"), expected);
    // and each entry that went was deleted or removed once
    std::set<std::string> went;
    for (const auto& path : before) {
        // The record of removals has no final backslash, so the mark Tree puts on folders is cut
        // off before comparing.
        const std::string entry = path.ends_with('\\') ? path.substr(0, path.size() - 1) : path;
        if (!expected.contains(path)) went.insert("C:\\top\\" + entry);
    }
    EXPECT_EQ(std::set<std::string>(sys.removed().begin(), sys.removed().end()), went);
    // The set above hides repeats. Equal sizes add that no entry was deleted twice.
    EXPECT_EQ(sys.removed().size(), went.size());
}

TEST_F(Sweeper, OwnRemovalFailsAfterEverythingBelowWent) {
    sys.makeFile("C:\\top\\a.txt");
    sys.makeFile("C:\\top\\sub\\b.txt");
    sys.failRemove("C:\\top");
    // The result is false although the folder is empty in the end: its removal was asked for and
    // did not happen.
    EXPECT_FALSE(ClearFolder(sys, "C:\\top", true));
    EXPECT_TRUE(sys.folderExists("C:\\top"));
    EXPECT_TRUE(Tree(sys, "C:\\top").empty());
}

// Keep lists: each case lays out files, fills the lists, sweeps and compares what is left.
struct KeepCase {
    const char* name;
    std::vector<std::string> files;  // below C:\top
    std::vector<std::string> keepFiles;
    std::vector<std::string> keepFolders;
    // Whether the top folder itself should go. In the cases that ask for it something is kept
    // inside, so it stands afterwards in all of them.
    bool remove;
    bool result;
    std::set<std::string> left;
};

TEST_F(Sweeper, KeepMatchesSpareTheEntryAndCancelOnlyTheRemovalOfTheFolderHoldingIt) {
    const std::vector<std::string> keptInTop = {"Keep.dat", "x.txt", "sub\\y.txt"};
    const std::vector<std::string> keptInSub = {"sub\\Keep.dat", "sub\\o.txt", "z.txt"};
    const std::vector<std::string> folderInSub = {"sub\\Image\\a.jpg", "sub\\Image\\deep\\b.jpg", "sub\\o.txt",
                                                  "z.txt"};
    const std::set<std::string> imageLeft = {"sub\\", "sub\\Image\\", "sub\\Image\\a.jpg", "sub\\Image\\deep\\",
                                             "sub\\Image\\deep\\b.jpg"};
    // A kept name spares the entry and the folders above it, nothing else. With "Image" kept,
    // everything below sub\Image stays and sub stays around it, but sub\o.txt and z.txt go. The
    // result is true throughout, since keeping what was asked for is not a failure.
    const KeepCase cases[] = {
        {"kept file in the top folder", keptInTop, {"Keep.dat"}, {}, false, true, {"Keep.dat"}},
        {"kept file in the top folder, remove", keptInTop, {"Keep.dat"}, {}, true, true, {"Keep.dat"}},
        {"kept file in a subfolder", keptInSub, {"Keep.dat"}, {}, false, true, {"sub\\", "sub\\Keep.dat"}},
        // A folder left standing because it holds a kept entry is no failure, at any depth.
        {"kept file in a subfolder, remove", keptInSub, {"Keep.dat"}, {}, true, true, {"sub\\", "sub\\Keep.dat"}},
        {"kept folder in a subfolder", folderInSub, {}, {"Image"}, false, true, imageLeft},
        {"kept folder in a subfolder, remove", folderInSub, {}, {"Image"}, true, true, imageLeft},
        {"first of several names", keptInTop, {"other", "Keep.dat", "Keep.dat"}, {}, false, true, {"Keep.dat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestServices disk;
        for (const auto& f : c.files) disk.makeFile("C:\\top\\" + f);
        // The two lists form the keep rules in this order: file names first, then folder names.
        EXPECT_EQ(ClearFolder(disk, "C:\\top", c.remove, {c.keepFiles, c.keepFolders}), c.result);
        EXPECT_TRUE(disk.folderExists("C:\\top"));
        EXPECT_EQ(Tree(disk, "C:\\top"), c.left);
    }
}

// The folders above a kept file stay because they hold it, which stops nothing: the entries
// listed after them still go.
TEST_F(Sweeper, AKeptFileTwoLevelsDownLeavesItsFoldersStandingAndTheWalkGoesOn) {
    const std::set<std::string> folders = {"d0", "d1", "d2"};
    for (const auto& d : folders) {
        sys.makeFile("C:\\top\\" + d + "\\m.txt");
        sys.makeFile("C:\\top\\" + d + "\\deep\\x.txt");
    }
    sys.makeFile("C:\\top\\t0.txt");
    sys.makeFile("C:\\top\\t1.txt");
    const auto isFolder = [&](const std::string& n) { return folders.contains(n); };
    const std::string mid = ListedInTheMiddle(sys, "C:\\top", isFolder);
    // Added to the folder in the middle alone. The other two vanish with their subfolders, one
    // listed before this folder and one after it.
    sys.makeFile("C:\\top\\" + mid + "\\deep\\Keep.dat");
    const KeepRules keep{.files = {"Keep.dat"}, .folders = {}};

    // The second round sweeps what the first one left. With the remove flag the top folder stays
    // too, because it still holds the kept file.
    for (const bool remove : {false, true}) {
        EXPECT_TRUE(ClearFolder(sys, "C:\\top", remove, keep)) << remove;
        EXPECT_EQ(Tree(sys, "C:\\top"), (std::set<std::string>{mid + "\\", mid + "\\deep\\", mid + "\\deep\\Keep.dat"}));
    }
}

TEST_F(Sweeper, NamesMatchByteForByteAndWithLetterCase) {
    // Each of these is close to a kept name: other letter case, a final blank, an added ending or
    // beginning, a full-width letter. Just the two exact names may survive. A single file given to
    // deleteFile is by contrast found without regard to case.
    for (const char* f : {"Keep.dat", "keep.dat", "KEEP.DAT", "Keep.dat ", "Keep.dat.bak", "xKeep.dat", "Ｋeep.dat",
                          "聊天记录.db", "聊天记录.DB", "聊天记录.db.tmp"}) {
        sys.makeFile(std::string("C:\\top\\") + f);
    }
    EXPECT_TRUE(ClearFolder(sys, "C:\\top", false, {.files = {"Keep.dat", "聊天记录.db"}, .folders = {}}));
    EXPECT_EQ(Tree(sys, "C:\\top"), (std::set<std::string>{"Keep.dat", "聊天记录.db"}));
}

TEST_F(Sweeper, KeptFolderNamesSpareOnlyFoldersAndKeptFileNamesOnlyFiles) {
    sys.makeFile("C:\\top\\Image\\a.jpg");
    sys.makeFile("C:\\top\\Image\\sub\\b.jpg");
    sys.makeFile("C:\\top\\Config");
    sys.makeFile("C:\\top\\sub\\Image");
    sys.makeFile("C:\\top\\sub\\Config\\c.ini");
    // The names are crossed with the kinds on purpose of the check: sub\Image is a file and
    // sub\Config a folder, so neither is spared. With both gone sub is empty and goes as well.
    EXPECT_TRUE(ClearFolder(sys, "C:\\top", false, {.files = {"Config"}, .folders = {"Image"}}));
    EXPECT_EQ(Tree(sys, "C:\\top"),
              (std::set<std::string>{"Config", "Image\\", "Image\\a.jpg", "Image\\sub\\", "Image\\sub\\b.jpg"}));
}

// Safety: links, protected folders, relative paths.

TEST_F(Sweeper, AFolderLinkIsRemovedAndItsTargetKeepsEveryFile) {
    sys.makeFile("C:\\outside\\keep1.txt", "1");
    sys.makeFile("C:\\outside\\deep\\keep2.txt", "2");
    sys.makeFile("C:\\cache\\own.txt");
    sys.makeFolderLink("C:\\cache\\link", "C:\\outside");
    // A snapshot of the target from before the sweep, so files and folders behind the link are
    // both compared afterwards.
    const auto outside = Tree(sys, "C:\\outside");

    EXPECT_TRUE(ClearFolder(sys, "C:\\cache", false));
    EXPECT_TRUE(Tree(sys, "C:\\cache").empty());
    EXPECT_EQ(Tree(sys, "C:\\outside"), outside);
    std::vector<std::string> removed = sys.removed();
    // Sorted because the order of the two removals follows the listing. The link is recorded under
    // its own path, which shows that the link went and not what it leads to.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{"C:\\cache\\link", "C:\\cache\\own.txt"}));
}

TEST_F(Sweeper, ALoopOfLinksEnds) {
    sys.makeFile("C:\\loop\\a\\f.txt");
    sys.makeFolderLink("C:\\loop\\a\\back", "C:\\loop");
    sys.makeFolderLink("C:\\loop\\self", "C:\\loop");
    // The sweep removes both links instead of entering them. Entering one would start clearing the
    // loop from the top again.
    EXPECT_TRUE(ClearFolder(sys, "C:\\loop", false));
    EXPECT_TRUE(Tree(sys, "C:\\loop").empty());
}

// Names the Windows path rules would rewrite, were a child path ever normalised: final blanks and
// dots go, ".." names the parent, a name of blanks names the folder itself. Each is addressed
// exactly as listed, so the walk stays inside the category, ends, and measures what lies there.
struct OddNameCase {
    const char* name;
    std::vector<std::string> files;  // below the category, each made through its verbatim path
    std::vector<std::string> keepFiles;
    std::vector<std::string> keepFolders;
    // Given in the notation of Tree, with a backslash after folders.
    std::set<std::string> left;  // below the category after the sweep
};

TEST_F(Sweeper, ListedNamesAreAddressedExactlyAsListed) {
    const OddNameCase cases[] = {
        {"a folder \".. \"", {".. \\in.txt", "own.txt"}, {}, {}, {}},
        {"a folder \"...\"", {"...\\in.txt", "...\\...\\deeper.txt"}, {}, {}, {}},
        {"a folder \" \"", {" \\in.txt", " \\ \\deeper.txt", "own.txt"}, {}, {}, {}},
        {"a folder of blanks only", {"   \\in.txt", "\t \\in.txt"}, {}, {}, {}},
        {"a folder \"..<TAB>\"", {"..\t\\in.txt", "own.txt"}, {}, {}, {}},
        {"a folder \"x \" beside a kept \"x\"", {"x \\in.txt", "x\\kept.txt"}, {}, {"x"}, {"x\\", "x\\kept.txt"}},
        {"a folder \"Default.\" beside a kept \"Default\"",
         {"Default.\\in.txt", "Default\\kept.txt"}, {}, {"Default"}, {"Default\\", "Default\\kept.txt"}},
        {"a file \"male.gif.\" beside a kept \"male.gif\"", {"male.gif.", "male.gif", "sub\\male.gif.", "sub\\male.gif"},
         {"male.gif"}, {}, {"male.gif", "sub\\", "sub\\male.gif"}},
        {"a file \"x \" beside a kept \"x\"", {"x ", "x"}, {"x"}, {}, {"x"}},
        {"files of blanks and dots", {" ", "..  ", "...", ". .", "\t"}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestServices disk;
        // Sentinels beside the category, in the folders a rewritten name would reach.
        const std::vector<std::string> sentinels = {"C:\\sentinel.txt", "C:\\top\\beside.mp3",
                                                    "C:\\top\\sibling\\beside.mp3"};
        for (const auto& sentinel : sentinels) disk.makeFile(sentinel, "sentinel");
        std::int64_t bytes = 0;
        for (const auto& f : c.files) {
            bytes += static_cast<std::int64_t>(f.size());
            disk.makeFile("\\\\?\\C:\\top\\cat\\" + f, f);  // its own name as content: sizes differ
        }
        std::int64_t pumps = 0;
        disk.onPump = [&pumps] {
            // A name of blanks taken for the folder itself would make the walk go down without
            // end. The walks pump at each step, so this counter turns a hanging test into a
            // failing one. It runs on across the three calls below.
            if (++pumps > 20000) throw std::runtime_error("the walk does not end");
        };
        EXPECT_NO_THROW(EXPECT_EQ(CountFiles(disk, "C:\\top\\cat"), static_cast<std::int32_t>(c.files.size())));
        EXPECT_NO_THROW(EXPECT_EQ(GetFolderSize(disk, "C:\\top\\cat"), bytes));
        EXPECT_NO_THROW(EXPECT_TRUE(ClearFolder(disk, "C:\\top\\cat", false, {c.keepFiles, c.keepFolders})));
        EXPECT_EQ(Tree(disk, "C:\\top\\cat"), c.left);
        for (const auto& sentinel : sentinels) EXPECT_EQ(disk.readFile(sentinel), "sentinel") << sentinel;
        EXPECT_EQ(Tree(disk, "C:\\top").size(), 4 + c.left.size());  // cat\, beside.mp3, sibling\ and its file
    }
}

// A provider that lists folder links as plain folders, as a share served by another system may:
// the walks must still not follow them out of the folder they walk.
class LinksListedAsFolders : public TestServices {
public:
    LinksListedAsFolders() {
        onEntry = [](FolderEntry& entry) { entry.attributes &= ~attr::ReparsePoint; };
    }
};

TEST(SweepContainment, AFolderThePlatformResolvesElsewhereIsNeitherEnteredNorMeasured) {
    LinksListedAsFolders sys;
    sys.makeFile("C:\\outside\\keep.txt", "12345");
    sys.makeFile("C:\\cache\\own.txt", "1");
    sys.makeFile("C:\\cache\\sub\\deeper.txt", "12");
    sys.makeFolderLink("C:\\cache\\sub\\away", "C:\\outside");
    sys.makeFolderLink("C:\\cache\\self", "C:\\cache");
    EXPECT_EQ(CountFiles(sys, "C:\\cache"), 2);
    // Own.txt has 1 byte and deeper.txt 2. Following "self" would count them again, and following
    // "away" would add the 5 bytes outside.
    EXPECT_EQ(GetFolderSize(sys, "C:\\cache"), 3);

    SweepReport report;
    // The result is true although two folders are counted as unsafe: one met inside a walk is
    // passed over like a kept entry. The same refusal for the folder asked for gives false.
    EXPECT_TRUE(ClearFolder(sys, "C:\\cache", false, {}, report));
    EXPECT_EQ(sys.readFile("C:\\outside\\keep.txt"), "12345");
    EXPECT_FALSE(sys.exists("C:\\cache\\own.txt"));
    EXPECT_FALSE(sys.exists("C:\\cache\\sub\\deeper.txt"));
    // left standing, as a kept entry would be
    EXPECT_TRUE(sys.exists("C:\\cache\\sub\\away"));
    EXPECT_TRUE(sys.exists("C:\\cache\\self"));
    EXPECT_EQ(report.unsafeFolders, 2);
    EXPECT_EQ(report.undeleted, 0);
}

// What the windows tell beyond their figures: each refusal and each refused deletion once.
// A provider on which a subfolder is swapped for a link to a folder outside in the moment between
// its parent's listing, which gave it as a plain folder, and its own: what the walk opens is no
// longer what was listed, and only the name of the folder opened tells.
class SwappedForALinkWhenOpened : public TestServices {
public:
    SwappedForALinkWhenOpened(std::string folder, std::string target) {
        const std::string name = folder.substr(folder.find_last_of('\\') + 1);
        onEntry = [this, name, folder = std::move(folder), target = std::move(target)](FolderEntry& entry) {
            if (entry.name == name && !std::filesystem::is_symlink(hostPath(folder))) {
                std::filesystem::remove_all(hostPath(folder));
                makeFolderLink(folder, target);
            }
        };
    }
};

TEST(SweepContainment, AFolderSwappedForALinkAfterItWasListedIsJudgedByTheFolderOpened) {
    const std::pair<const char*, std::function<void(SwappedForALinkWhenOpened&)>> walks[] = {
        {"measuring", [](SwappedForALinkWhenOpened& sys) {
             // The first call meets the swap in the middle of its walk; the second finds the link
             // already in place when it lists the parent. Both have to count own.txt alone.
             EXPECT_EQ(MeasureFolder(sys, "C:\\cache").files, 1);
             EXPECT_EQ(MeasureFolder(sys, "C:\\cache").bytes, 1);
         }},
        {"sweeping", [](SwappedForALinkWhenOpened& sys) {
             SweepReport report;
             EXPECT_TRUE(ClearFolder(sys, "C:\\cache", false, {}, report));
             EXPECT_EQ(report.unsafeFolders, 1);
             EXPECT_FALSE(sys.exists("C:\\cache\\own.txt"));
             EXPECT_TRUE(sys.exists("C:\\cache\\sub"));  // the link stands, as one not entered does
         }},
    };
    for (const auto& [name, walk] : walks) {
        SCOPED_TRACE(name);
        // A new disk for each walk, since the swap happens once in the life of such a disk.
        SwappedForALinkWhenOpened sys("C:\\cache\\sub", "C:\\outside");
        sys.makeFile("C:\\outside\\keep.txt", "12345");
        sys.makeFile("C:\\cache\\own.txt", "1");
        sys.makeFile("C:\\cache\\sub\\listed.txt", "12");
        walk(sys);
        EXPECT_EQ(sys.readFile("C:\\outside\\keep.txt"), "12345");
    }
}

// A console's Ctrl-C: the sweep going on ends at its next entry, what went is in the plan, and
// the run's later sweeps touch nothing.
TEST_F(Sweeper, ARunStoppedEndsAtItsNextEntryAndSweepsNothingMore) {
    for (int i = 0; i < 30; ++i) sys.makeFile("C:\\top\\" + std::to_string(100 + i) + ".tmp", "12345");
    sys.makeFile("C:\\later\\untouched.tmp");
    SweepRun run(sys, SweepRun::Mode::Deleting, SweepRun::Record::Totals);
    int deletions = 0;
    sys.beforeRemoval = [&](std::string_view) {
        if (++deletions == 10) run.stopAtNextEntry();
        return true;
    };
    EXPECT_FALSE(run.clearFolder("C:\\top", true, {}, 0));
    EXPECT_TRUE(run.stopped());
    EXPECT_EQ(sys.removed().size(), 10u);  // the deletion in hand when it was asked ends
    EXPECT_EQ(run.plan().totals.at(0).files, 10);
    EXPECT_EQ(run.plan().totals.at(0).bytes, 50);
    EXPECT_TRUE(run.plan().files.empty());  // totals only
    EXPECT_TRUE(sys.folderExists("C:\\top"));
    EXPECT_FALSE(run.report().anything());  // a stop is no fault to tell
    EXPECT_FALSE(run.clearFolder("C:\\later", true, {}, 1));
    EXPECT_FALSE(run.deleteFile("C:\\later", "untouched.tmp", 1));
    EXPECT_TRUE(sys.exists("C:\\later\\untouched.tmp"));
    EXPECT_EQ(sys.removed().size(), 10u);
}

TEST_F(Sweeper, ReportsTheFoldersRefusedAndTheDeletionsRefused) {
    sys.makeFile("C:\\top\\a\\locked.txt");
    sys.failDelete("C:\\top\\a\\locked.txt");
    sys.makeFile("C:\\top\\b\\stuck\\f.txt");
    sys.failRemove("C:\\top\\b\\stuck");
    sys.makeFile("C:\\Users\\tester\\Documents\\mine.txt");
    // One report is handed to every call and adds up: the drive root, the documents folder and the
    // relative path make three refusals, the locked file and the stuck folder two failed removals.
    // The missing folder adds nothing.
    SweepReport report;
    EXPECT_FALSE(ClearFolder(sys, "C:\\top\\a", false, {}, report));
    EXPECT_FALSE(ClearFolder(sys, "C:\\top\\b", false, {}, report));
    EXPECT_FALSE(ClearFolder(sys, "C:\\", false, {}, report));
    EXPECT_FALSE(ClearFolder(sys, "C:\\Users\\tester\\Documents", false, {}, report));
    EXPECT_FALSE(ClearFolder(sys, "Temp", false, {}, report));
    EXPECT_TRUE(ClearFolder(sys, "C:\\missing", false, {}, report));
    EXPECT_EQ(report.unsafeFolders, 3);
    EXPECT_EQ(report.undeleted, 2);
    EXPECT_TRUE(sys.exists("C:\\Users\\tester\\Documents\\mine.txt"));
    EXPECT_EQ(SweepReportLine(report), "跳过了 3 个不安全的文件夹，有 2 个文件或文件夹无法删除（正在使用或只读）。");
}

// A folder another program holds open without sharing is there but cannot be listed: what it
// holds stays, and must not pass for an emptied folder. One that is gone is no failure.
TEST_F(Sweeper, AFolderThatCannotBeListedIsToldAndKeepsWhatItHolds) {
    sys.makeFile("C:\\top\\held\\f.txt");
    sys.failList("C:\\top\\held");
    SweepReport report;
    EXPECT_FALSE(ClearFolder(sys, "C:\\top\\held", false, {}, report));
    // Asked a second time with a final backslash and the remove flag. The report counts the same
    // folder again, so it counts failed attempts and not distinct folders.
    EXPECT_FALSE(ClearFolder(sys, "C:\\top\\held\\", true, {}, report));
    EXPECT_TRUE(ClearFolder(sys, "C:\\top\\gone", false, {}, report));
    EXPECT_EQ(report.undeleted, 2);
    EXPECT_EQ(report.unsafeFolders, 0);
    EXPECT_TRUE(sys.exists("C:\\top\\held\\f.txt"));
}

// ---------------------------------------------------------------------------------------------
// SweepRun: the plan and the sweep from one walk

std::vector<std::string> Paths(const std::vector<PlannedFile>& files) {
    // Keeps the order of the plan, which the tests compare with the order of the deletions.
    std::vector<std::string> paths;
    for (const PlannedFile& file : files) paths.push_back(file.path);
    return paths;
}

TEST_F(Sweeper, APlanListsEachFileWithItsSizeAndCategoryInTheOrderTheSweepDeletesThem) {
    sys.makeFile("C:\\top\\a.txt", "12345");
    sys.makeFile("C:\\top\\sub\\b.txt", "1");
    sys.makeFile("C:\\top\\sub\\deeper\\c.txt", "123");
    sys.makeFile("C:\\top\\keep.dat", "kept");
    sys.makeFile("C:\\other\\d.txt", "12");
    const KeepRules keep{{"keep.dat"}, {}};

    SweepRun planning(sys, SweepRun::Mode::Planning);
    EXPECT_TRUE(planning.clearFolder("C:\\top", true, keep, 3));
    // A drive root is accepted as the base here although ClearFolder refuses it as a target: what
    // gets cleared is the folder named below it.
    EXPECT_TRUE(planning.clearFolderBelow("C:\\", "other", false, {}, 7));
    const SweepPlan& plan = planning.plan();
    EXPECT_TRUE(sys.removed().empty());
    EXPECT_TRUE(sys.exists("C:\\top\\sub\\deeper\\c.txt"));
    ASSERT_EQ(plan.files.size(), 4u);
    // Compared as a set because the order within a folder belongs to the platform. The order
    // itself is checked further down against the real deletions.
    std::set<std::pair<std::string, std::uint64_t>> sized;
    for (const PlannedFile& file : plan.files) {
        sized.emplace(file.path, file.bytes);
        // The number given to a call is carried by each file it adds, which is how one plan can
        // serve several categories.
        EXPECT_EQ(file.category, file.path.starts_with("C:\\top\\") ? 3 : 7) << file.path;
    }
    EXPECT_EQ(sized, (std::set<std::pair<std::string, std::uint64_t>>{{"C:\\top\\a.txt", 5},
                                                                       {"C:\\top\\sub\\b.txt", 1},
                                                                       {"C:\\top\\sub\\deeper\\c.txt", 3},
                                                                       {"C:\\other\\d.txt", 2}}));
    ASSERT_EQ(plan.kept.size(), 1u);
    EXPECT_EQ(plan.kept[0].path, "C:\\top\\keep.dat");
    EXPECT_EQ(plan.kept[0].reason, KeptBecause::KeptName);
    EXPECT_EQ(plan.kept[0].category, 3);

    // The same calls on the tree the planning left untouched. The list is built by the same walk
    // in both modes, so it has to come out equal.
    SweepRun deleting(sys, SweepRun::Mode::Deleting);
    EXPECT_TRUE(deleting.clearFolder("C:\\top", true, keep, 3));
    EXPECT_TRUE(deleting.clearFolderBelow("C:\\", "other", false, {}, 7));
    std::vector<std::string> filesRemoved;
    for (const std::string& path : sys.removed())
        if (path.ends_with(".txt")) filesRemoved.push_back(path);
    EXPECT_EQ(filesRemoved, Paths(plan.files));
    EXPECT_EQ(Paths(deleting.plan().files), Paths(plan.files));
    EXPECT_TRUE(sys.exists("C:\\top\\keep.dat"));
    // The subfolder goes once it is empty. The top folder was to go as well, but it holds
    // keep.dat.
    EXPECT_FALSE(sys.exists("C:\\top\\sub"));
}

TEST_F(Sweeper, APlanningWalkPumpsAsTheSweepDoes) {
    sys.makeFile("C:\\p\\a.txt");
    sys.makeFile("C:\\p\\sub\\b.txt");
    sys.makeFolder("C:\\p\\empty");
    SweepRun planning(sys, SweepRun::Mode::Planning);
    planning.clearFolder("C:\\p", false, {}, 0);
    const std::int64_t planningPumps = sys.pumpCount();
    EXPECT_GT(planningPumps, 0);
    EXPECT_TRUE(ClearFolder(sys, "C:\\p", false));
    // The counter runs on from the planning walk, so an equal number of pumps in the sweep doubles
    // it. The tree is unchanged between the two, which makes the steps comparable.
    EXPECT_EQ(sys.pumpCount(), 2 * planningPumps);
}

// What a plan leaves, and why; each also as the sweep counts it.
struct KeptCase {
    const char* name;
    std::function<void(TestServices&)> lay;
    std::function<bool(SweepRun&)> walk;  // what the walk is given
    const char* path;
    KeptBecause reason;
    // The counts expected in the report. A kept name and a link inside the folder count as neither
    // unsafe nor undeleted; a link at the category folder itself is unsafe.
    SweepReport report;
};

TEST(SweepPlan, TellsWhatItLeavesAndWhyAsTheSweepReportsIt) {
    const KeptCase cases[] = {
        {"kept folder name", [](TestServices& s) { s.makeFile("C:\\top\\Default\\f.mif"); },
         [](SweepRun& r) { return r.clearFolder("C:\\top", false, {{}, {"Default"}}, 1); }, "C:\\top\\Default",
         KeptBecause::KeptName, {}},
        {"folder link inside", [](TestServices& s) {
             s.makeFile("C:\\outside\\x.txt");
             s.makeFolderLink("C:\\top\\link", "C:\\outside");
         },
         [](SweepRun& r) { return r.clearFolder("C:\\top", false, {}, 1); }, "C:\\top\\link", KeptBecause::FolderLink,
         {}},
        {"category folder that is a link", [](TestServices& s) {
             s.makeFile("C:\\outside\\x.txt");
             s.makeFolder("C:\\base");
             s.makeFolderLink("C:\\base\\Logs", "C:\\outside");
         },
         [](SweepRun& r) { return r.clearFolderBelow("C:\\base", "Logs", false, {}, 1); }, "C:\\base\\Logs",
         KeptBecause::FolderLink, {.unsafeFolders = 1}},
        {"known folder", [](TestServices& s) { s.makeFile("C:\\Users\\tester\\Documents\\mine.txt"); },
         [](SweepRun& r) { return r.clearFolder("C:\\Users\\tester\\Documents", false, {}, 1); },
         "C:\\Users\\tester\\Documents", KeptBecause::Protected, {.unsafeFolders = 1}},
        {"relative folder", [](TestServices&) {}, [](SweepRun& r) { return r.clearFolder("Temp", false, {}, 1); },
         "Temp", KeptBecause::Unsafe, {.unsafeFolders = 1}},
        {"folder that cannot be listed", [](TestServices& s) {
             s.makeFile("C:\\top\\held\\f.txt");
             s.failList("C:\\top\\held");
         },
         [](SweepRun& r) { return r.clearFolder("C:\\top", false, {}, 1); }, "C:\\top\\held", KeptBecause::Unlisted,
         {.undeleted = 1}},
    };
    for (const KeptCase& c : cases) {
        // Each case runs in both modes on its own disk, so the planning run cannot prepare
        // anything for the deleting one.
        for (const auto mode : {SweepRun::Mode::Planning, SweepRun::Mode::Deleting}) {
            SCOPED_TRACE(std::string(c.name) + (mode == SweepRun::Mode::Planning ? ", planning" : ", deleting"));
            TestServices sys;
            c.lay(sys);
            SweepRun run(sys, mode);
            // In these cases success and an empty report go together. That is no general rule: a
            // folder refused inside a walk is counted while the result stays true.
            EXPECT_EQ(c.walk(run), c.report.undeleted == 0 && c.report.unsafeFolders == 0);
            // Has to hold before the entry is read by index.
            ASSERT_EQ(run.plan().kept.size(), 1u);
            EXPECT_EQ(run.plan().kept[0].path, c.path);
            EXPECT_EQ(run.plan().kept[0].reason, c.reason);
            EXPECT_EQ(run.plan().kept[0].category, 1);
            EXPECT_EQ(run.report().unsafeFolders, c.report.unsafeFolders);
            EXPECT_EQ(run.report().undeleted, c.report.undeleted);
            EXPECT_TRUE(run.plan().files.empty());
            // Planning removes nothing. A deleting run may: the link inside the top folder is
            // removed as a link, though its entry still stands under kept.
            EXPECT_TRUE(mode == SweepRun::Mode::Deleting || sys.removed().empty());
        }
    }
}

// A refused deletion is the sweep's to find: the plan lists the file, the sweep's record does not.
TEST_F(Sweeper, TheSweepsRecordHoldsWhatWentAndStopsAtTheRefusal) {
    sys.makeFile("C:\\top\\only.txt", "1");
    sys.failDelete("C:\\top\\only.txt");
    SweepRun planning(sys, SweepRun::Mode::Planning);
    // Planning succeeds because it does not try the deletion and so cannot learn that the file is
    // locked. A plan tells what will be attempted, not what is bound to go.
    EXPECT_TRUE(planning.clearFolder("C:\\top", false, {}, 0));
    EXPECT_EQ(Paths(planning.plan().files), std::vector<std::string>{"C:\\top\\only.txt"});
    SweepRun deleting(sys, SweepRun::Mode::Deleting);
    EXPECT_FALSE(deleting.clearFolder("C:\\top", false, {}, 0));
    // A file enters the record of a deleting run once it is gone, so the refused one is found in
    // the count of undeleted entries instead.
    EXPECT_TRUE(deleting.plan().files.empty());
    EXPECT_EQ(deleting.report().undeleted, 1);
}

TEST_F(Sweeper, ASingleFileIsFoundWithoutLetterCaseAndPlannedWithItsSize) {
    sys.makeFile("C:\\QQ\\QQ.tlg", "log");
    sys.makeFolder("C:\\QQ\\QQlog.txl");  // a folder of that name is no log file
    SweepRun planning(sys, SweepRun::Mode::Planning);
    // The name is asked for as "qq.TLG", but the plan has to give the spelling on disk, QQ.tlg, so
    // that it names the entry that will really go.
    EXPECT_TRUE(planning.deleteFile("C:\\QQ\\", "qq.TLG", 18));
    // A folder under that name and a missing file are both fine and plan nothing, since there is
    // no such file to delete.
    EXPECT_TRUE(planning.deleteFile("C:\\QQ\\", "QQlog.txl", 18));
    EXPECT_TRUE(planning.deleteFile("C:\\QQ\\", "missing.txt", 18));
    ASSERT_EQ(planning.plan().files.size(), 1u);
    EXPECT_EQ(planning.plan().files[0].path, "C:\\QQ\\QQ.tlg");
    EXPECT_EQ(planning.plan().files[0].bytes, 3u);
    EXPECT_TRUE(sys.exists("C:\\QQ\\QQ.tlg"));
    SweepRun deleting(sys, SweepRun::Mode::Deleting);
    EXPECT_TRUE(deleting.deleteFile("C:\\QQ\\", "qq.TLG", 18));
    EXPECT_FALSE(sys.exists("C:\\QQ\\QQ.tlg"));
    EXPECT_TRUE(sys.folderExists("C:\\QQ\\QQlog.txl"));
}

// Below a product's base folder nothing that is a link is entered on the way to a category
// folder or at it; the base itself may be one, made by a user who moved the product.
struct LinkOnTheWayCase {
    const char* name;
    std::function<void(TestServices&)> lay;  // the category's junk, and any link, below C:\\base
    const char* junk;                          // the category's file where it really lies
    // True when the category was cleared. The same value also decides whether the call succeeds
    // and whether the report counts an unsafe folder.
    bool swept;
};

TEST(ClearFolderBelow, NoLinkIsFollowedAtOrOnTheWayToTheCategory) {
    const LinkOnTheWayCase cases[] = {
        {"no link", [](TestServices& s) { s.makeFile("C:\\base\\Tencent\\Logs\\junk.log"); },
         "C:\\base\\Tencent\\Logs\\junk.log", true},
        {"the category folder is a link",
         [](TestServices& s) {
             s.makeFolder("C:\\base\\Tencent");
             s.makeFolderLink("C:\\base\\Tencent\\Logs", "C:\\outside");
         },
         "C:\\outside\\keep.txt", false},
        {"a folder on the way is a link",
         [](TestServices& s) {
             s.makeFolder("C:\\base");
             s.makeFolderLink("C:\\base\\Tencent", "C:\\outside\\moved");
         },
         "C:\\outside\\moved\\Logs\\keep.log", false},
        {"the base folder is a link",
         [](TestServices& s) {
             s.makeFile("C:\\real\\Tencent\\Logs\\junk.log");
             s.makeFolderLink("C:\\base", "C:\\real");
         },
         "C:\\real\\Tencent\\Logs\\junk.log", true},
    };
    // The base path ends in a blank, which has to be trimmed before the category is joined to it;
    // otherwise the path would name another folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestServices sys;
        sys.makeFile("C:\\outside\\keep.txt", "sentinel");
        sys.makeFile("C:\\outside\\moved\\Logs\\keep.log", "sentinel");
        c.lay(sys);
        SweepReport report;
        EXPECT_EQ(ClearFolderBelow(sys, "C:\\base ", "Tencent\\Logs", false, {}, report), c.swept);
        EXPECT_EQ(report.unsafeFolders, c.swept ? 0 : 1);
        // Where a link stands in the way, the file beyond it is one of the outside files and has
        // to survive. The other two cases lose their junk, even when the base folder itself is a
        // link.
        EXPECT_EQ(sys.exists(c.junk), !c.swept);
        EXPECT_EQ(sys.readFile("C:\\outside\\keep.txt"), "sentinel");
        EXPECT_EQ(sys.readFile("C:\\outside\\moved\\Logs\\keep.log"), "sentinel");
        // The category folder is still reachable in all four cases: it was cleared without the
        // remove flag, or the link to it was left standing.
        EXPECT_TRUE(sys.folderExists("C:\\base\\Tencent\\Logs"));
    }
}

TEST(ClearFolderBelow, AMissingCategoryIsNoFailureAndARelativeBaseIsRefused) {
    TestServices sys;
    sys.makeFolder("C:\\base");
    SweepReport report;
    // Neither Tencent nor Logs exists below the base. A product that has not created the folder
    // yet leaves nothing to clear, so this counts as neither unsafe nor undeleted.
    EXPECT_TRUE(ClearFolderBelow(sys, "C:\\base", "Tencent\\Logs", false, {}, report));
    EXPECT_FALSE(ClearFolderBelow(sys, "", "Tencent\\Logs", false, {}, report));
    EXPECT_EQ(report.unsafeFolders, 1);
    EXPECT_EQ(report.undeleted, 0);
    EXPECT_EQ(sys.relativePathsSeen(), 0);
}

TEST_F(Sweeper, RefusesDriveAndShareRootsTouchingNothing) {
    sys.makeFile("C:\\file.txt");
    sys.makeFile("C:\\sub\\x.txt");
    sys.makeFile("\\\\srv\\share\\f.txt");
    for (const char* root : {"C:\\", "c:\\", "C:/", "C:\\.", "C:\\sub\\..", "C:\\sub\\..\\..\\", "\\\\srv\\share",
                             "\\\\srv\\share\\", "\\\\srv\\share\\f.txt\\..",
                             "\\\\?\\C:\\", "\\\\?\\UNC\\srv\\share\\"}) {
        EXPECT_FALSE(ClearFolder(sys, root, false)) << root;
        EXPECT_FALSE(ClearFolder(sys, root, true)) << root;
    }
    EXPECT_TRUE(sys.removed().empty());
    // No pump happened, so the refusal comes before the walk begins and before the window could
    // handle anything.
    EXPECT_EQ(sys.pumpCount(), 0);
}

TEST_F(Sweeper, RefusesKnownFoldersAndTheFoldersHoldingThem) {
    // Every known folder gets a file, so there would be something to lose if one of the spellings
    // below slipped through.
    for (const auto& known : sys.protectedFolders()) sys.makeFile(known + "\\file.txt");
    // The list mixes known folders under other spellings, with a dot, a detour, a final blank or
    // point, with folders that merely contain them. C:\Users is refused because clearing it would
    // take the profile folders with it.
    for (const char* folder :
         {"C:\\Users\\tester\\Documents", "C:\\Users\\tester\\Documents\\", "C:\\Users\\tester\\Documents\\.\\",
          "C:\\Users\\tester\\Music\\..\\Documents", "C:/Users/tester/Documents", "C:\\Users\\tester\\Documents ",
          "C:\\Users\\tester\\Documents.", "C:\\Users", "C:\\Users\\tester\\AppData", "C:\\Windows",
          "C:\\Program Files (x86)\\", "C:\\Users\\Public\\Documents", "\\\\?\\C:\\Windows"}) {
        EXPECT_FALSE(ClearFolder(sys, folder, false)) << folder;
        EXPECT_FALSE(ClearFolder(sys, folder, true)) << folder;
    }
    EXPECT_TRUE(sys.removed().empty());
    EXPECT_EQ(sys.pumpCount(), 0);
}

TEST_F(Sweeper, KnownFoldersCompareWithoutLetterCase) {
    sys.makeFile("C:\\Users\\tester\\Documents\\file.txt");
    sys.setProtectedFolders({"c:\\users\\TESTER\\documents"});
    EXPECT_FALSE(ClearFolder(sys, "C:\\Users\\tester\\Documents", false));
    // The containing folder has to be found without regard to letter case as well, not just an
    // exact match.
    EXPECT_FALSE(ClearFolder(sys, "C:\\Users", false));
    EXPECT_TRUE(sys.exists("C:\\Users\\tester\\Documents\\file.txt"));
}

// A share that serves the system drive names every known folder by a spelling no text comparison
// ties to it; the file system's identity does, and the folders below are still swept.
TEST_F(Sweeper, RefusesKnownFoldersByIdentityWhateverTheSpelling) {
    for (const auto& known : sys.protectedFolders()) sys.makeFile(known + "\\file.txt");
    sys.makeFile("C:\\Users\\tester\\Documents\\Tencent Files\\10001\\Image\\a.jpg");
    sys.makeFile("C:\\Junk\\b.txt");
    // The same folders are now reachable under network names that share no beginning with their
    // local paths.
    sys.makeShareAlias("\\\\localhost\\C$", "C:\\");
    sys.makeShareAlias("\\\\nas\\profile", "C:\\Users\\tester");
    for (const char* folder :
         {"\\\\localhost\\C$\\Windows", "\\\\localhost\\C$\\Windows\\", "\\\\localhost\\C$\\Windows\\System32",
          "\\\\localhost\\C$\\Users", "\\\\localhost\\C$\\Users\\tester\\AppData", "\\\\localhost\\C$\\Program Files\\.",
          "\\\\?\\UNC\\localhost\\C$\\Users\\Public\\Documents", "\\\\nas\\profile\\Documents", "\\\\nas\\profile\\AppData"}) {
        EXPECT_TRUE(IsProtectedFolder(sys, folder)) << folder;
        SweepReport report;
        EXPECT_FALSE(ClearFolder(sys, folder, false, {}, report)) << folder;
        EXPECT_FALSE(ClearFolder(sys, folder, true, {}, report)) << folder;
        // The report is new for each folder, and the two calls, without and with the remove flag,
        // count one refusal each.
        EXPECT_EQ(report.unsafeFolders, 2) << folder;
    }
    EXPECT_TRUE(sys.removed().empty());
    // The check must not grow into a ban on the whole share: a folder below a known one is swept
    // by its network name, and so is one beside them.
    EXPECT_TRUE(ClearFolder(sys, "\\\\localhost\\C$\\Users\\tester\\Documents\\Tencent Files\\10001\\Image", false));
    EXPECT_TRUE(ClearFolder(sys, "\\\\localhost\\C$\\Junk", false));
    EXPECT_EQ(sys.removed().size(), 2u);
    EXPECT_FALSE(sys.exists("C:\\Junk\\b.txt"));
    for (const auto& known : sys.protectedFolders()) EXPECT_TRUE(sys.exists(known + "\\file.txt")) << known;
}

// Being below a known folder, or having a name that begins like one, is no reason to refuse.
// C:\Windows2 is not inside C:\Windows, so paths have to be compared part by part.
TEST_F(Sweeper, SweepsBelowAndBesideKnownFolders) {
    sys.makeFile("C:\\Users\\tester\\Documents\\mine.txt");
    sys.makeFile("C:\\Users\\tester\\Documents\\Tencent Files\\10001\\Image\\a.jpg");
    sys.makeFile("C:\\Users\\tester\\Documents Backup\\b.txt");
    sys.makeFile("C:\\Windows2\\c.txt");
    sys.makeFile("C:\\Users\\test\\d.txt");  // a prefix of the profile C:\\Users\\tester, not above it
    EXPECT_TRUE(ClearFolder(sys, "C:\\Users\\tester\\Documents\\Tencent Files\\10001\\Image", false));
    EXPECT_TRUE(ClearFolder(sys, "C:\\Users\\tester\\Documents Backup", false));
    EXPECT_TRUE(ClearFolder(sys, "C:\\Windows2", false));
    EXPECT_TRUE(ClearFolder(sys, "C:\\Users\\test", false));
    // The order can be compared directly here, since each of the four calls deletes a single file.
    EXPECT_EQ(sys.removed(), (std::vector<std::string>{
                                 "C:\\Users\\tester\\Documents\\Tencent Files\\10001\\Image\\a.jpg",
                                 "C:\\Users\\tester\\Documents Backup\\b.txt", "C:\\Windows2\\c.txt",
                                 "C:\\Users\\test\\d.txt"}));
    EXPECT_TRUE(sys.exists("C:\\Users\\tester\\Documents\\mine.txt"));
}

TEST_F(Sweeper, ARelativeFolderIsRefusedWithoutBeingLookedUp) {
    const std::string emptyBase;  // an unset APPDATA, a blank documents folder
    // AddPathSlash leaves an empty base empty, so joining gives plain "QQFileCache". Looked up,
    // that would name a folder in whatever the current directory happens to be. The refusal keeps
    // an unset variable from turning into a sweep there.
    for (const std::string& folder : {AddPathSlash(emptyBase) + "QQFileCache", std::string("QQFileCache\\"),
                                     std::string("   "), std::string("\\Temp"), std::string("C:Temp")}) {
        EXPECT_FALSE(ClearFolder(sys, folder, false)) << folder;
        EXPECT_FALSE(ClearFolder(sys, folder, true)) << folder;
    }
    EXPECT_EQ(sys.relativePathsSeen(), 0);
    EXPECT_EQ(sys.pumpCount(), 0);
    EXPECT_TRUE(sys.removed().empty());
}

}  // namespace
}  // namespace sorvex
