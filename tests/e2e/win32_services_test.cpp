// The Win32 provider, and the folder tools through it, on a real Wine prefix: what only the
// platform shows (registry views, files the system refuses to delete, long paths, host links,
// code page 936 INI files, version blocks and string resources, the message queue).

#include "platform/win32/LongPath.h"
#include "platform/win32/Win32Services.h"
#include "cleanup/Sweep.h"
#include "cleanup/ProtectedFolders.h"
#include "base/PathText.h"
#include "folder_shortcuts.h"
#include "app/VersionText.h"
#include "support/Fixture.h"
#include "support/WineHost.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"
#include "win32/WideBuffer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace sorvex::e2e {

namespace {

using win32::Narrow;
using win32::UniqueFile;
using win32::UniqueHkey;
using win32::Widen;

// The names a listing gives, in the platform's order, without "." and "..".
std::vector<std::string> ListedNames(Services& sys, const std::string& folder) {
    // A folder that can't be opened gives null, not an empty listing. The loop below dereferences
    // the pointer, so this relies on FixtureFailed not returning.
    const auto listing = sys.openFolder(folder);
    if (!listing) FixtureFailed("cannot list " + folder);
    std::vector<std::string> names;
    // One entry serves for the whole loop and each `next` overwrites it, so the name is copied out
    // before the following call.
    FolderEntry entry;
    while (listing->next(entry)) {
        // The sweep test expects names listed before its stopping point to be gone. The two dot
        // entries would still resolve to existing folders and make that check fail.
        if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
    }
    return names;
}

std::string KnownFolder(const KNOWNFOLDERID& id) {
    // The shell allocates the text and the wrapper owns it. Narrow makes a std::string of its own
    // before the wrapper releases the buffer at return.
    win32::UniqueCoTaskString path;
    if (FAILED(SHGetKnownFolderPath(id, 0, nullptr, path.put()))) FixtureFailed("no known folder");
    return Narrow(path.get());
}

std::string Repeated(std::string_view part, std::size_t times) {
    // Used for values far longer than a usual fixed buffer. Zero `times` gives an empty text.
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += part;
    return text;
}

// ---- paths -------------------------------------------------------------------------------------

TEST(LongPath, PrefixesExactlyThePathsTooLongForTheFileApis) {
    // 3 + 300 = 303 characters here and 15 + 300 = 315 for the share, both past the 260 of
    // MAX_PATH.
    const std::wstring deep = L"C:\\" + std::wstring(300, L'a');
    const std::wstring share = L"\\\\server\\share\\" + std::wstring(300, L'b');
    // The boundary comes from folder creation, which keeps 12 characters of MAX_PATH free for an
    // 8.3 file name: 260 - 12 = 248. One character more or less decides the two cases built here.
    const std::wstring longest = L"C:\\" + std::wstring(244, L'c');  // 247 characters: still short
    const std::wstring shortest = longest + L"c";                      // 248: too long for a folder
    // A share loses its two leading backslashes when it gets the UNC form: `\\server\share\`
    // becomes `\\?\UNC\server\share\`. Paths that already start with `\\?\` or `\\.\` come back
    // unchanged however long they are, because a second prefix would name something else.
    const struct {
        std::wstring path;
        std::wstring expected;
    } cases[] = {
        {L"C:\\Program Files\\Tencent\\QQ\\", L"C:\\Program Files\\Tencent\\QQ\\"},
        {longest, longest},
        {shortest, L"\\\\?\\" + shortest},
        {deep, L"\\\\?\\" + deep},
        {share, L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'b')},
        {L"\\\\?\\" + deep, L"\\\\?\\" + deep},
        {L"\\\\.\\pipe\\" + std::wstring(300, L'd'), L"\\\\.\\pipe\\" + std::wstring(300, L'd')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(longpath::WithLongPathPrefix(c.path), c.expected) << Narrow(c.path);
    }
}

TEST(LongPath, ApiPathsAreAbsoluteAndNormalised) {
    // An empty path stays empty instead of turning into the current directory, which a caller
    // could then list or clear by mistake.
    EXPECT_EQ(longpath::ApiPath(""), L"");
    EXPECT_EQ(longpath::ApiPath("C:\\a\\..\\b\\"), L"C:\\b\\");
    EXPECT_EQ(longpath::ApiPath("C:/a/b"), L"C:\\a\\b");
    // Length is judged after normalising. The text given has 3 + 300 + 5 = 308 characters, but it
    // shrinks to the four of `C:\y`, so no prefix appears.
    EXPECT_EQ(longpath::ApiPath("C:\\" + std::string(300, 'x') + "\\..\\y"), L"C:\\y");
    // A relative path is resolved against the directory the test happens to run in, so the
    // expectation is read from the process and not written out.
    std::wstring expected =
        win32::ReadSizedText([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
    ASSERT_FALSE(expected.empty());
    // GetCurrentDirectoryW ends its text with a backslash just for a drive root. `C:\work` needs
    // one added, while `C:\` would otherwise give `C:\\relative`.
    if (expected.back() != L'\\') expected += L'\\';
    EXPECT_EQ(longpath::ApiPath("relative"), expected + L"relative");
}

// ---- file system -------------------------------------------------------------------------------

TEST(Win32FileSystem, TellsFoldersFromFiles) {
    ScratchFolder scratch;
    const std::string folder = scratch.folder("folder");
    const std::string file = scratch.file("file.txt");
    Win32Services sys;
    // The third case cuts the last character, the backslash that scratch folder paths end with: a
    // folder has to be recognised with and without it. The last two are missing below an existing
    // parent and below a missing one.
    const struct {
        std::string path;
        bool folder;
        bool file;
    } cases[] = {
        {"", false, false},
        {folder, true, false},
        {folder.substr(0, folder.size() - 1), true, false},
        {file, false, true},
        {scratch.path() + "missing", false, false},
        {scratch.path() + "missing\\file.txt", false, false},
    };
    // Both questions are put to every path, so a file taken for a folder fails as surely as one
    // that isn't found.
    for (const auto& c : cases) {
        EXPECT_EQ(sys.folderExists(c.path), c.folder) << c.path;
        EXPECT_EQ(sys.fileExists(c.path), c.file) << c.path;
    }
}

// A missing entry keeps its normalised spelling; an existing one is named as the file system names
// it, short (8.3) names spelled out, so another name of a protected folder is known for what it is.
TEST(Win32FileSystem, FullPathNormalisesAndResolvesExistingEntries) {
    Win32Services sys;
    EXPECT_EQ(sys.fullPath("C:\\a\\..\\b\\"), "C:\\b\\");
    // Case is ignored so that the check holds whether the names come back as typed or as stored on
    // disk.
    EXPECT_TRUE(SameTextIgnoringCase(sys.fullPath("c:\\Users\\.\\root"), "C:\\users\\root")) << sys.fullPath("c:\\Users\\.\\root");
    EXPECT_EQ(sys.fullPath(""), "");
    const std::wstring programs = Widen(KnownFolder(FOLDERID_ProgramFiles));
    const std::wstring shortName = win32::ReadSizedText(
        [&](wchar_t* buffer, DWORD size) { return GetShortPathNameW(programs.c_str(), buffer, size); });
    ASSERT_FALSE(shortName.empty());
    // On a volume without 8.3 names the call returns the long name itself. The two checks below
    // would then compare a path with itself and pass without testing anything.
    ASSERT_NE(shortName, programs) << "the fixture needs a short name that differs";
    EXPECT_TRUE(SameTextIgnoringCase(sys.fullPath(Narrow(shortName)), sys.fullPath(Narrow(programs))));
    // A short name such as `C:\PROGRA~1` shares little text with `C:\Program Files`. The answer is
    // right only if the provider resolves the name before the comparison.
    EXPECT_TRUE(IsProtectedFolder(sys, Narrow(shortName)));
}

// The measuring workers open the subfolders of one folder side by side, on the real platform: what
// they find is what one thread finds, every time.
TEST(Win32FileSystem, MeasuringOnWorkersFindsWhatOneThreadFinds) {
    ScratchFolder scratch;
    // 60 folders of 3 files give 180 files of 5 bytes each. A wide, flat tree gives the workers
    // many sibling folders to open at the same time.
    for (int folder = 0; folder < 60; ++folder)
        for (int file = 0; file < 3; ++file)
            scratch.file("wide\\" + std::to_string(folder) + "\\" + std::to_string(file) + ".dat", "12345");
    const std::string wide = scratch.path() + "wide";
    Win32Services sys;
    const FolderFigures alone = MeasureFolder({sys, sys, WalkThreads::CallingThread()}, wide);
    // The single-thread result is the yardstick for all later runs, so the test stops here if it
    // is wrong already.
    ASSERT_EQ(alone.files, 180);
    // A race between workers shows in some runs and not in others, hence ten rounds over the same
    // tree with one provider shared by all threads.
    for (int run = 0; run < 10; ++run) {
        const FolderFigures together = MeasureFolder({sys, sys, WalkThreads{4}}, wide);
        ASSERT_EQ(together.files, alone.files) << "run " << run;
        ASSERT_EQ(together.bytes, alone.bytes) << "run " << run;
    }
}

// Every attribute kind is listed, with its bits, its name as the system holds it and a 64-bit size.
TEST(Win32FileSystem, ListsEveryEntryWithAttributesAndSize) {
    ScratchFolder scratch;
    const std::string top = scratch.folder("list");
    // The value is 5368709243. A reader that dropped the high 32 bits would report 1073741947, a
    // plausible size that is wrong by exactly 4 GiB.
    const std::uint64_t huge = (std::uint64_t{5} << 30) + 123;  // above 4 GiB: needs the high half
    scratch.sizedFile("list\\huge.bin", huge);
    const struct {
        std::string name;
        DWORD attributes;
    } files[] = {
        {"hidden.dat", FILE_ATTRIBUTE_HIDDEN},
        {"system.dat", FILE_ATTRIBUTE_SYSTEM},
        {"readonly.dat", FILE_ATTRIBUTE_READONLY},
        {"腾讯缓存.dat", FILE_ATTRIBUTE_ARCHIVE},
    };
    for (const auto& f : files) {
        const std::string path = scratch.file("list\\" + f.name, "12345");
        // A file system may accept the call and still drop the bits, so they are read back.
        // Without this the listing checks below would blame the provider for what the prefix can't
        // store.
        if (!SetFileAttributesW(Verbatim(path).c_str(), f.attributes) ||
            (GetFileAttributesW(Verbatim(path).c_str()) & f.attributes) != f.attributes) {
            FixtureFailed("the prefix keeps no attribute bits for " + path);
        }
    }
    scratch.folder("list\\sub");

    // Read through the class with file IDs and, as a file system without them is, the basic one.
    for (const bool withFileIds : {true, false}) {
        SCOPED_TRACE(withFileIds ? "FileIdBothDirectoryInfo" : "FileFullDirectoryInfo");
        // Each round gets a fresh provider, so switching file IDs off in the second round can't
        // leak into the first one's way of reading.
        Win32Services sys;
        if (!withFileIds) sys.listWithoutFileIds();
        const auto listing = sys.openFolder(top);
        ASSERT_NE(listing, nullptr);
        std::vector<FolderEntry> entries;
        for (FolderEntry entry; listing->next(entry);) entries.push_back(entry);
        // The iterators point into `entries`, which isn't changed after this point. A name that is
        // absent gives `end()`, so each lookup is checked before it is dereferenced.
        const auto find = [&](const std::string& name) {
            return std::find_if(entries.begin(), entries.end(), [&](const FolderEntry& e) { return e.name == name; });
        };
        ASSERT_EQ(entries.size(), 8u);  // ".", "..", five files, one folder
        EXPECT_NE(find("."), entries.end());
        EXPECT_NE(find(".."), entries.end());
        for (const auto& f : files) {
            const auto entry = find(f.name);
            ASSERT_NE(entry, entries.end()) << f.name;
            // The result is masked because the system may set further bits of its own, such as the
            // archive bit on a new file.
            EXPECT_EQ(entry->attributes & f.attributes, f.attributes) << f.name;
            EXPECT_FALSE(entry->isFolder());
            EXPECT_EQ(entry->size, 5u);
        }
        ASSERT_NE(find("huge.bin"), entries.end());
        EXPECT_EQ(find("huge.bin")->size, huge);
        ASSERT_NE(find("sub"), entries.end());
        EXPECT_TRUE(find("sub")->isFolder());
        EXPECT_FALSE(find("sub")->isFolderLink());

        // Hidden, system and read-only files count like the others, while the subfolder does not:
        // four small files and the huge one.
        EXPECT_EQ(CountFiles(sys, top), 5);
        // The sum is 5368709243 + 4 * 5 = 5368709263, so the total has to be carried in 64 bits
        // just as the single size is.
        EXPECT_EQ(GetFolderSize(sys, top), static_cast<std::int64_t>(huge + 4 * 5));
    }
    Win32Services sys;
    // Null sets a missing folder apart from an empty one, whose listing opens and then ends.
    EXPECT_EQ(sys.openFolder(scratch.path() + "missing\\"), nullptr);
}

TEST(Win32FileSystem, DeletionChangesNoAttribute) {
    ScratchFolder scratch;
    const std::string file = scratch.file("readonly.txt");
    SetReadOnly(file);
    Win32Services sys;
    // Removal goes through the opened listing and takes a bare entry name relative to that folder,
    // not a full path.
    const auto top = sys.openFolder(scratch.path());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->deleteFile("readonly.txt"), Removal::Refused);
    EXPECT_TRUE(sys.fileExists(file));
    // Clearing the read-only bit to force the deletion would show here. The existence check above
    // is needed too: for a missing file the call returns INVALID_FILE_ATTRIBUTES, which has all
    // bits set and would pass this mask.
    EXPECT_EQ(GetFileAttributesW(Verbatim(file).c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
    const std::string folder = scratch.folder("full");
    scratch.file("full\\inside.txt");
    // A folder with content has an answer of its own, distinct from Refused, so a caller can tell
    // leftover entries from a folder the system holds on to.
    EXPECT_EQ(top->removeFolder("full"), Removal::NotEmpty);
    EXPECT_TRUE(sys.folderExists(folder));
}

TEST(Win32FileSystem, KnownFoldersAndRootsAreProtected) {
    Win32Services sys;
    const auto known = sys.protectedFolders();
    const std::string windows = KnownFolder(FOLDERID_Windows);
    const std::string documents = KnownFolder(FOLDERID_Documents);
    const std::string profile = KnownFolder(FOLDERID_Profile);
    // Named as the file system names them: under Wine, Documents is a link onto the host's home.
    for (const std::string& folder : {windows, documents, profile, KnownFolder(FOLDERID_RoamingAppData)}) {
        EXPECT_NE(std::find(known.begin(), known.end(), sys.fullPath(folder)), known.end()) << folder;
    }
    // Changes ASCII letters alone: 'a' is 97 and 97 - 32 = 65 is 'A'. The bytes of multi-byte
    // UTF-8 characters fall outside a to z and pass through intact.
    const auto upper = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
        return text;
    };
    ScratchFolder scratch;
    // The first five cases spell protected folders differently: other case, `.` parts, a trailing
    // backslash or the `\\?\` prefix. The last two show the limit: a folder below Documents is not
    // protected merely by its place, or no cache there could be cleaned.
    const struct {
        std::string folder;
        bool protectedOne;
    } cases[] = {
        {"C:\\", true},
        {"c:\\.\\", true},
        {"\\\\?\\C:\\", true},
        {upper(windows) + "\\", true},
        {documents + "\\.\\", true},
        {profile.substr(0, profile.find_last_of('\\')), true},  // the folder that holds every profile
        {documents + "\\Tencent Files\\", false},
        {scratch.path(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsProtectedFolder(sys, c.folder), c.protectedOne) << c.folder;
}

// ---- the sweep stops where a refusal stands ----------------------------------------------------

// One kind of entry the platform refuses to remove, made at `place` (a path below the scratch
// folder); the handle keeps an open file open for the length of the sweep.
struct Refusal {
    // Becomes the suffix of the test's name, where googletest accepts letters, digits and
    // underscores but no spaces.
    const char* kind;
    // The caller must keep the returned handle until the sweep is over. It is empty for a kind
    // that refuses without an open file.
    std::function<UniqueFile(ScratchFolder&, const std::string& place)> make;
};

// googletest prints the parameter with this. Without it a failure would show the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const Refusal& refusal) { return out << refusal.kind; }

class SweepRefusal : public ::testing::TestWithParam<Refusal> {};

// The refusing entry sits alone in top\outer\blocked\, so which entries a stopped sweep has
// visited follows from the listing order of top and of outer, read from the platform itself.
TEST_P(SweepRefusal, StopsEveryEnclosingWalkWhereItStands) {
    ScratchFolder scratch;
    // Files and folders stand beside `outer` and inside it, so that there is something to be
    // removed, or spared, on both levels whatever order the platform lists them in.
    for (const char* name : {"a1.txt", "a2.txt", "a3.txt", "adir\\x.txt", "zdir\\z.txt", "outer\\o1.txt",
                             "outer\\o2.txt", "outer\\odir\\y.txt"}) {
        scratch.file(std::string("top\\") + name);
    }
    const std::string top = scratch.path() + "top\\";
    const std::string outer = top + "outer\\";
    scratch.folder("top\\outer\\blocked");
    // Must outlive ClearFolder, since closing the handle would lift the refusal. Declared after
    // `scratch`, it is destroyed first, so the file is closed by the time the scratch folder is
    // cleaned up.
    const UniqueFile held = GetParam().make(scratch, "top\\outer\\blocked\\refusing");

    Win32Services sys;
    // Both orders are taken before the sweep, while every entry is still there. The expectation
    // rests on the sweep meeting the entries in this same order.
    const auto topOrder = ListedNames(sys, top);
    const auto outerOrder = ListedNames(sys, outer);

    // The last argument asks for `top` itself to go as well. One refusal three levels down must
    // keep every folder on the way up and make the whole call report failure.
    EXPECT_FALSE(ClearFolder(sys, top, true));

    EXPECT_TRUE(sys.folderExists(top));
    EXPECT_TRUE(sys.folderExists(outer + "blocked"));
    EXPECT_TRUE(sys.folderExists(outer + "blocked\\refusing") || sys.fileExists(outer + "blocked\\refusing"));
    // With the order a1.txt, adir, outer, zdir and the stop at `outer`, the first two must be
    // gone, and `outer` and zdir must still stand. Entries behind the stop prove that the walk
    // ended there and did not skip the refusal and carry on.
    const auto expectVisitedUpTo = [&](const std::string& folder, const std::vector<std::string>& order,
                                       const std::string& stop) {
        const auto at = std::find(order.begin(), order.end(), stop);
        // A failed ASSERT leaves just this lambda, so the check of the other folder still runs.
        ASSERT_NE(at, order.end());
        for (auto name = order.begin(); name != order.end(); ++name) {
            const std::string path = folder + *name;
            const bool present = sys.folderExists(path) || sys.fileExists(path);
            EXPECT_EQ(present, name >= at) << path << (name < at ? " was listed before " : " was listed after ") << stop;
        }
    };
    // Seen from `top` the walk stopped at `outer`, the entry that holds the refusal; seen from
    // `outer` it stopped at `blocked`.
    expectVisitedUpTo(top, topOrder, "outer");
    expectVisitedUpTo(outer, outerOrder, "blocked");
}

INSTANTIATE_TEST_SUITE_P(
    Win32, SweepRefusal,
    ::testing::Values(Refusal{"ReadOnlyFile",
                              [](ScratchFolder& scratch, const std::string& place) {
                                  // The attribute alone makes the system refuse, so there is no
                                  // handle to hold.
                                  SetReadOnly(scratch.file(place));
                                  return UniqueFile();
                              }},
                      Refusal{"FileOpenWithoutShareDelete",
                              [](ScratchFolder& scratch, const std::string& place) {
                                  // Reading and writing are shared but deletion isn't, so the
                                  // system denies a delete for as long as this handle is open.
                                  return OpenShared(scratch.file(place), FILE_SHARE_READ | FILE_SHARE_WRITE);
                              }}),
    [](const ::testing::TestParamInfo<Refusal>& refusal) { return std::string(refusal.param.kind); });

// A link inside a cache, to a folder of files, to an empty folder or to a file: never measured or
// entered, removed as a link where the system can (Windows), left and told where it can only
// follow it (Wine); its target keeps everything either way, and the sweep goes on past it.
TEST(FolderLinks, AreNeitherMeasuredNorEnteredAndTheirTargetKeepsEveryFile) {
    ScratchFolder scratch;
    scratch.file("target\\kept1.txt", "12345");
    scratch.file("target\\deeper\\kept2.txt", "1234567");
    scratch.folder("empty");
    const std::string single = scratch.file("single.txt", "single");
    scratch.file("cache\\junk.txt", "123");
    scratch.file("cache\\zz\\junk.txt", "123");
    // One link for each kind of target. The two folder links must not be walked into, and the file
    // link must not lead to its target being deleted.
    const std::string links[] = {scratch.hostFolderLink("cache\\link", "target"),
                                 scratch.hostFolderLink("cache\\toEmpty", "empty"),
                                 scratch.hostFileLinkTo("cache\\file.lnk", single)};
    const std::string cache = scratch.path() + "cache\\";
    Win32Services sys;

    FolderEntry entry;
    bool listed = false;
    for (const auto listing = sys.openFolder(cache); listing && listing->next(entry);) {
        // Stays false both when the link isn't listed and when it is listed as an ordinary folder.
        // Either would make the rest of the test meaningless.
        if (entry.name == "link") listed = entry.isFolderLink();
    }
    ASSERT_TRUE(listed) << "the link is not listed as folder + reparse point";
    // The three are junk.txt, zz\junk.txt and file.lnk. Entering `link` would add the two files of
    // `target` and give 5.
    EXPECT_EQ(CountFiles(sys, cache), 3);  // the file link lists as a file under Wine

    SweepReport report;
    // A link left standing is no refusal: the sweep still returns true and records it in the
    // report. `false` keeps the cache folder itself.
    EXPECT_TRUE(ClearFolder(sys, cache, false, {}, report));
    int standing = 0;
    // Counts 0 where the system could remove the links and up to 3 where it could not, so one
    // expectation serves both platforms.
    for (const std::string& link : links) standing += sys.folderExists(link) || sys.fileExists(link) ? 1 : 0;
    EXPECT_EQ(report.linksLeft, standing) << "every link left is told";
    EXPECT_EQ(report.undeleted, 0);
    EXPECT_FALSE(sys.fileExists(cache + "junk.txt"));
    EXPECT_FALSE(sys.folderExists(cache + "zz"));
    EXPECT_TRUE(sys.fileExists(scratch.path() + "target\\kept1.txt"));
    EXPECT_TRUE(sys.fileExists(scratch.path() + "target\\deeper\\kept2.txt"));
    // Counts below `deeper` as well, so this would also notice a file added to or lost from the
    // target.
    EXPECT_EQ(CountFiles(sys, scratch.path() + "target"), 2);
    EXPECT_TRUE(sys.folderExists(scratch.path() + "empty"));
    EXPECT_TRUE(sys.fileExists(single));
}

TEST(FolderSweep, DeletesAFileOpenedWithShareDelete) {
    ScratchFolder scratch;
    const std::string file = scratch.file("cache\\shared.txt");
    Win32Services sys;
    {
        // The handle stays open during the sweep and is closed by the end of this block. A deleted
        // file can keep its name until its last handle closes, so its absence is checked
        // afterwards.
        const UniqueFile open = OpenShared(file, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        EXPECT_TRUE(ClearFolder(sys, scratch.path() + "cache", false));
    }
    EXPECT_FALSE(sys.fileExists(file));
    EXPECT_TRUE(sys.folderExists(scratch.path() + "cache"));
}

// Names of 40 characters, eight deep: the deepest file lies well past MAX_PATH.
TEST(FolderTools, MeasureAndSweepATreeDeeperThanMaxPath) {
    ScratchFolder scratch;
    std::string relative = "deep";
    std::vector<std::string> files;
    std::int64_t bytes = 0;
    // Each level adds a backslash, one digit and 39 letters, 41 characters in all. Eight levels
    // make 328 before the scratch path and the file name are counted.
    for (int level = 1; level <= 8; ++level) {
        relative += '\\';
        relative += std::to_string(level);
        relative.append(39, 'd');
        // Files are placed at levels 3, 6 and 8 with 300, 600 and 800 bytes: three files and 1700
        // bytes, on both sides of the MAX_PATH limit.
        if (level % 3 == 0 || level == 8) {
            const std::string content(static_cast<std::size_t>(level * 100), 'x');
            files.push_back(scratch.file(relative + "\\缓存文件" + std::to_string(level) + ".dat", content));
            bytes += static_cast<std::int64_t>(content.size());
        }
    }
    // The size is in UTF-8 bytes, where each Chinese character takes three, so it runs a little
    // above the UTF-16 length. The folder levels alone exceed 300.
    if (files.back().size() <= 300) FixtureFailed("the tree is not deep enough");
    const std::string deep = scratch.path() + "deep";
    Win32Services sys;
    EXPECT_TRUE(sys.fileExists(files.back()));
    EXPECT_EQ(CountFiles(sys, deep), static_cast<std::int32_t>(files.size()));
    EXPECT_EQ(GetFolderSize(sys, deep), bytes);
    // Removing `deep` itself requires every level to be emptied first, so the longest paths have
    // to work for deletion as well as for listing.
    EXPECT_TRUE(ClearFolder(sys, deep, true));
    EXPECT_FALSE(sys.folderExists(deep));
}

// ---- registry ----------------------------------------------------------------------------------

class Registry : public ::testing::Test {
protected:
    // The process id keeps runs side by side, or the leftovers of a broken run, from sharing a
    // key.
    const std::wstring key = L"SOFTWARE\\SorvexServicesTest-" + std::to_wstring(GetCurrentProcessId());
    // Built from `key` and so declared after it, since members are initialised in order of
    // declaration.
    const std::string path = Narrow(key);
    Win32Services sys;

    // The 32-bit and 64-bit views hold separate keys under the same path, so both are deleted.
    // Results are ignored because most tests create just some of these keys or none. The call
    // needs a key without subkeys, which holds as the fixture writes values alone.
    void TearDown() override {
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), KEY_WOW64_32KEY, 0);
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), KEY_WOW64_64KEY, 0);
        RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    }

    void write(HKEY root, REGSAM view, const wchar_t* name, DWORD type, const void* data, std::size_t bytes) {
        UniqueHkey opened;
        // Opens the key if it exists and creates it otherwise, so several values can be written
        // one after another. `view` is a KEY_WOW64 flag, or 0 for the default view.
        LSTATUS status = RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, opened.put(), nullptr);
        if (status == ERROR_SUCCESS) {
            status = RegSetValueExW(opened.get(), name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(bytes));
        }
        // Registry functions return their status and don't set the last error. Storing it makes
        // the cause available through GetLastError when the fixture fails.
        SetLastError(static_cast<DWORD>(status));
        if (status != ERROR_SUCCESS) FixtureFailed("cannot write " + Narrow(name));
    }
    void writeText(HKEY root, REGSAM view, const wchar_t* name, std::wstring_view text, DWORD type = REG_SZ) {
        // A string_view need not end in a null, but the stored value should. The copy supplies it
        // and the `+ 1` counts it: an empty text is written as 2 bytes.
        const std::wstring data(text);
        write(root, view, name, type, data.c_str(), (data.size() + 1) * sizeof(wchar_t));
    }
    bool existsIn(HKEY root, REGSAM view) const {
        UniqueHkey opened;
        // Opens without creating, so asking whether the key exists can't bring it into being.
        return RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, opened.put()) == ERROR_SUCCESS;
    }
    std::string read(RegistryRoot root, std::string_view keyPath, std::string_view value) {
        const auto opened = sys.openRegistryKey(root, keyPath);
        // A marker no test writes, so that a missing key can't pass for an empty value.
        if (!opened) return "(no key)";
        return opened->readText(value);
    }
};

// The views and the letter case of names are held to the test provider's by the contract suite
// (tests/contract/); the value types and lengths only the real registry has stay here.

TEST_F(Registry, ReadsRawTextOfAnyLengthAndNothingElse) {
    // 7 characters times 3000 give 21000, so the reader has to ask for the size or grow its
    // buffer.
    const std::wstring longText = Widen(Repeated("腾讯QQ缓存\\", 3000));
    writeText(HKEY_CURRENT_USER, 0, L"Plain", L"D:\\游戏\\QQGame");
    writeText(HKEY_CURRENT_USER, 0, L"Expandable", L"%APPDATA%\\Tencent", REG_EXPAND_SZ);
    writeText(HKEY_CURRENT_USER, 0, L"Long", longText);
    writeText(HKEY_CURRENT_USER, 0, L"Empty", L"");
    // The length is passed explicitly, since the constructor would otherwise stop at the inner
    // null. All five characters are stored, and the read is expected to end at that null with
    // "ab".
    writeText(HKEY_CURRENT_USER, 0, L"Embedded", std::wstring(L"ab\0cd", 5));
    const DWORD number = 7;
    write(HKEY_CURRENT_USER, 0, L"Number", REG_DWORD, &number, sizeof number);
    write(HKEY_CURRENT_USER, 0, L"Binary", REG_BINARY, "abc", 3);
    // Environment references come back unexpanded. Numbers, binary data and missing values all
    // read as "", so a caller can't tell them from an empty text.
    const struct {
        const char* value;
        std::string expected;
    } cases[] = {
        {"Plain", "D:\\游戏\\QQGame"}, {"Expandable", "%APPDATA%\\Tencent"}, {"Long", Narrow(longText)},
        {"Empty", ""},                 {"Embedded", "ab"},                   {"Number", ""},
        {"Binary", ""},                {"Missing", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(read(RegistryRoot::CurrentUser, path, c.value), c.expected) << c.value;
}

TEST_F(Registry, NeverCreatesAKey) {
    EXPECT_EQ(sys.openRegistryKey(RegistryRoot::LocalMachine, path), nullptr);
    EXPECT_EQ(sys.openRegistryKey(RegistryRoot::CurrentUser, path), nullptr);
    // Both views are checked, because a key created by accident would appear in just one of them.
    EXPECT_FALSE(existsIn(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY));
    EXPECT_FALSE(existsIn(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY));
    EXPECT_FALSE(existsIn(HKEY_CURRENT_USER, 0));
}

// ---- environment and INI files ----------------------------------------------------------------

TEST(Environment, ReadsValuesOfAnyLength) {
    // 22 characters times 400 make 8800 in UTF-16, well past a first guess of MAX_PATH.
    const std::string value = Repeated("C:\\用户\\AppData\\Roaming;", 400);
    ASSERT_TRUE(SetEnvironmentVariableW(L"SORVEX_TEST_VALUE", Widen(value).c_str()));
    Win32Services sys;
    EXPECT_EQ(sys.environment("SORVEX_TEST_VALUE"), value);
    // A null value removes the variable from the process. An unset variable then reads as an empty
    // text, not as an error.
    ASSERT_TRUE(SetEnvironmentVariableW(L"SORVEX_TEST_VALUE", nullptr));
    EXPECT_EQ(sys.environment("SORVEX_TEST_VALUE"), "");
}

// The products write their INI files in the system's ANSI code page, 936 on their users' systems.
TEST(IniFiles, AreReadAsTheSystemReadsThem) {
    ScratchFolder scratch;
    const std::string longValue(3000, 'v');
    // The four escaped bytes are 缓存 in code page 936. They are written as escapes because the
    // other literals here are UTF-8, and this file must hold the bytes as a product would write
    // them.
    const std::string file = scratch.file("user.ini",
                                          "[UserDataSet]\r\n"
                                          "UserDataSavePathType = 2 \r\n"
                                          "Directory=\"  D:\\\xBB\xBA\xB4\xE6  \"\r\n"
                                          "Long=" + longValue + "\r\n"
                                          "Mixed=12abc\r\n"
                                          "Word=abc\r\n");
    Win32Services sys;
    // The enclosing quotes are dropped, but the blanks inside them belong to the value and stay.
    EXPECT_EQ(sys.iniText(file, "UserDataSet", "Directory", "none"), "  D:\\缓存  ");
    // Section and key names match in any letter case, and a value of 3000 characters arrives
    // whole.
    EXPECT_EQ(sys.iniText(file, "userdataset", "LONG", "none"), longValue);
    EXPECT_EQ(sys.iniText(file, "UserDataSet", "Missing", "none"), "none");
    EXPECT_EQ(sys.iniText(scratch.path() + "missing.ini", "UserDataSet", "Directory", "none"), "none");
    EXPECT_EQ(sys.iniInteger(file, "UserDataSet", "UserDataSavePathType", 5), 2);
    // Leading digits count and the rest is ignored, so `12abc` gives 12 and `abc` gives 0. The
    // default of 5 appears when the key or the file is missing, not when the text is no number.
    EXPECT_EQ(sys.iniInteger(file, "UserDataSet", "Mixed", 5), 12);
    EXPECT_EQ(sys.iniInteger(file, "UserDataSet", "Word", 5), 0);
    EXPECT_EQ(sys.iniInteger(file, "UserDataSet", "Missing", 5), 5);
    EXPECT_EQ(sys.iniInteger(scratch.path() + "missing.ini", "UserDataSet", "Word", 5), 5);
}

// The figures follow the user's own regional settings, not only the locale's defaults.
TEST(RegionalSettings, DecimalSeparatorIsTheUsersOwn) {
    wchar_t original[8] = {};
    ASSERT_NE(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, original, 8), 0);
    Win32Services sys;
    EXPECT_EQ(sys.decimalSeparator(), ".");  // zh_CN's own
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
    // The setting belongs to the user and outlasts the process. The result is kept aside and the
    // original restored before anything is checked.
    const std::string changed = sys.decimalSeparator();
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, original);
    EXPECT_EQ(changed, ",");
    // Reads the restored value from the same provider, which shows that the separator is fetched
    // on every call and not remembered.
    EXPECT_EQ(sys.decimalSeparator(), Narrow(original));
}

// ---- the program's own module ------------------------------------------------------------------

TEST(Module, ReadsItsPathAndItsStrings) {
    Win32Services sys;
    const std::string self = sys.executablePath();
    EXPECT_TRUE(self.ends_with("\\win32_services_test.exe")) << self;
    EXPECT_TRUE(sys.fileExists(self));
    // The text comes back raw, with its `%s` still in place for the caller to fill. An id without
    // a string gives "".
    EXPECT_EQ(sys.loadString(65287), "欢迎使用%s 版。");
    EXPECT_EQ(sys.loadString(65288), "");
}

TEST(Module, VersionTextComesFromTheFixedVersionBlockOnly) {
    ScratchFolder scratch;
    const std::string plain = scratch.file("plain.exe", "MZ but no resources");
    Win32Services sys;
    const std::string self = sys.executablePath();
    // `true` adds the fourth part. Its value here, 65535, is the largest that 16 bits hold; read
    // as a signed number it would show as -1.
    EXPECT_EQ(GetFileVersionText(sys, self, true), "3.10.0.65535");
    EXPECT_EQ(GetFileVersionText(sys, self, false), "3.10.0");
    // The file starts like a program but carries no version block. That, a missing file and an
    // empty path all give an empty text.
    EXPECT_EQ(GetFileVersionText(sys, plain, true), "");
    EXPECT_EQ(GetFileVersionText(sys, scratch.path() + "missing.exe", true), "");
    EXPECT_EQ(GetFileVersionText(sys, "", true), "");
}

TEST(Module, SorvexCarriesItsVersion) {
    if (Given().sorvexExe.empty()) FixtureFailed("--sorvex-exe was not given");
    Win32Services sys;
    const std::string exe = Narrow(DosPathOf(Given().sorvexExe));
    EXPECT_EQ(GetFileVersionText(sys, exe, true), "2.0.0.221");
    EXPECT_EQ(GetFileVersionText(sys, exe, false), "2.0.0");
}

// ---- the message pump --------------------------------------------------------------------------

// A message-only window that counts the WM_APP messages dispatched to it.
class ProbeWindow {
public:
    ProbeWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"SorvexPumpProbe";
        // The result is ignored on purpose: registering the same name again fails harmlessly, and
        // if the class were really missing the creation below would fail and be reported.
        RegisterClassW(&windowClass);  // already there for the second probe
        window_.reset(CreateWindowExW(0, L"SorvexPumpProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr));
        if (!window_) FixtureFailed("cannot make the probe window");
        // The count is shared by all probes, so each new one starts it from zero. Two probes alive
        // at once would mix their counts.
        received = 0;
    }
    HWND get() const { return window_.get(); }
    // Static because the window procedure is a static function and has no object to count in.
    static inline int received = 0;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP) ++received;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    win32::UniqueHwnd window_;
};

TEST(MessagePump, HandlesEveryPendingMessage) {
    ProbeWindow probe;
    // Posted, not sent: the messages wait in this thread's queue until the pump, which has to run
    // on the same thread, dispatches them.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(PostMessageW(probe.get(), WM_APP, 0, 0));
    Win32Services sys;
    sys.processMessages();
    EXPECT_EQ(ProbeWindow::received, 3);
    // Emptying the queue of three messages counts as one pump, not three. The gate test below
    // measures in the same unit.
    EXPECT_EQ(sys.realPumps(), 1u);
    // Looks without removing; nothing at all may be left once the pump returns.
    MSG left;
    EXPECT_FALSE(PeekMessageW(&left, nullptr, 0, 0, PM_NOREMOVE));
}

TEST(MessagePump, PutsAQuitBackForTheMainLoop) {
    ProbeWindow probe;
    Win32Services sys;
    PostQuitMessage(7);
    // Posted after the quit, yet delivered before it, because the system hands out WM_QUIT once no
    // posted message is left. The pump therefore meets the quit last.
    ASSERT_TRUE(PostMessageW(probe.get(), WM_APP, 0, 0));
    sys.processMessages();
    MSG quit;
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The exit code has to survive being taken out and posted again.
    EXPECT_EQ(quit.wParam, 7u);
    PeekMessageW(&quit, nullptr, 0, 0, PM_REMOVE);  // leave the queue as it was
}

// The wait of a thread whose walk runs on workers ends for a message or for a wake from another
// thread; with a quit left for the main loop, only for the wake.
TEST(MessagePump, AWaitEndsWhenAMessageComesOrAnotherThreadWakesIt) {
    using Clock = std::chrono::steady_clock;
    ProbeWindow probe;
    Win32Services sys;
    ASSERT_TRUE(PostMessageW(probe.get(), WM_APP, 0, 0));
    // The message is already in the queue, so the wait has to return by itself; nothing would wake
    // it here.
    sys.waitForMessages();
    sys.processMessages();
    EXPECT_EQ(ProbeWindow::received, 1);

    // Returns how long the wait lasted. The time is taken before the jthread's destructor joins,
    // so the join adds nothing to it.
    const auto wokenAfter = [&sys] {
        const Clock::time_point start = Clock::now();
        std::jthread waker([&sys] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            sys.wake();
        });
        sys.waitForMessages();
        return Clock::now() - start;
    };
    // The wake comes after about 30 ms. The bound of 20 leaves room for coarse timers and still
    // shows that the wait blocked and did not return at once.
    EXPECT_GE(wokenAfter(), std::chrono::milliseconds(20));

    PostQuitMessage(3);
    // Takes the quit out and puts it back, the state a walk leaves for the main loop. A wait that
    // returned for it would spin until the walk ended.
    sys.processMessages();
    EXPECT_GE(wokenAfter(), std::chrono::milliseconds(20)) << "the quit ended the wait";
    MSG quit;
    // Shows that the quit outlasted the wait, and removes it so that a later test in this process
    // doesn't find it in the queue.
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
}

// A walk on the calling thread calls the pump at every entry; the gate lets at most one real pump
// through every 5 ms, and lets them through again once 5 ms have passed.
TEST(MessagePump, AGatedWalkPumpsAtMostOncePerFiveMilliseconds) {
    ScratchFolder scratch;
    // 30 folders of 100 files give 3000 entries, enough for the walk to call the pump far more
    // often than the gate may let through.
    for (int folder = 0; folder < 30; ++folder) {
        for (int file = 0; file < 100; ++file) {
            scratch.file("walk\\" + std::to_string(folder) + "\\" + std::to_string(file) + ".tmp");
        }
    }
    Win32Services sys;
    LARGE_INTEGER frequency;
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const std::int32_t counted = CountFiles({sys, sys, WalkThreads::CallingThread()}, scratch.path() + "walk");
    QueryPerformanceCounter(&end);
    ASSERT_EQ(counted, 3000);
    // Ticks over ticks per second, times 1000: 450000 ticks at 10 MHz are 45 ms.
    const double milliseconds = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                                static_cast<double>(frequency.QuadPart);
    // The extra one is the first pump, which needs no wait. A walk of 45 ms may pump at most 45 /
    // 5 + 1 = 10 times.
    EXPECT_LE(static_cast<double>(sys.realPumps()), milliseconds / 5.0 + 1.0) << milliseconds << " ms";
    // A very fast walk may rightly pump just once. From 30 ms on, six intervals have passed, so a
    // single pump would mean the gate closed and did not open again.
    if (milliseconds >= 30.0) {
        EXPECT_GE(sys.realPumps(), 2u) << milliseconds << " ms";
    }
}

}  // namespace

}  // namespace sorvex::e2e
