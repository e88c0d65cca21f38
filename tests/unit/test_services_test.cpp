// The test provider must give what Windows gives, or the tests built on it prove nothing: these
// pin its path rules, listing, deletion, registry, INI reading and scripted dialogs.

#include "fakes/TestServices.h"
#include "fakes/WindowsRules.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

namespace sorvex::test {
namespace {

// An input path and what it must turn into: the Windows normal form in one test, the host path in
// another. An empty result means that the path is refused.
struct PathCase {
    const char* path;
    const char* normal;
};

// Names are resolved as text, without a disk. ".." stops at the drive root, so C:\..\..\x gives
// C:\x, and at the share, so \\srv\share\a\..\.. gives \\srv\share. A trailing backslash survives,
// while a final dot or blank does not. A path without a full drive or share root gives an empty
// string, and that includes the drive-relative C:a.
TEST(WindowsRules, NormalPathFollowsGetFullPathName) {
    const PathCase cases[] = {
        {"C:\\a\\b", "C:\\a\\b"},
        {"c:/a/b/", "C:\\a\\b\\"},
        {"C:\\a\\\\b", "C:\\a\\b"},
        {"C:\\a\\.\\b", "C:\\a\\b"},
        {"C:\\a\\..\\b\\", "C:\\b\\"},
        {"C:\\..\\..\\x", "C:\\x"},
        {"C:\\", "C:\\"},
        {"C:\\a\\..", "C:\\"},
        {"C:\\a\\.", "C:\\a"},
        {"C:\\a\\.\\", "C:\\a\\"},
        {"C:\\Users\\Documents ", "C:\\Users\\Documents"},
        {"C:\\Users\\Documents.", "C:\\Users\\Documents"},
        {"C:\\a.\\b", "C:\\a\\b"},
        {"C:\\腾讯\\QQ", "C:\\腾讯\\QQ"},
        {"\\\\srv\\share\\a\\..\\..", "\\\\srv\\share"},
        {"\\\\srv\\share\\", "\\\\srv\\share\\"},
        {"", ""},
        {"a\\b", ""},
        {"\\a", ""},
        {"C:a", ""},
        {"1:\\a", ""},
        {"\\\\..\\x", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalWindowsPath(c.path), c.normal) << c.path;
    // The length is given because the constructor would otherwise stop at the zero byte and test
    // the valid path C:\a.
    EXPECT_EQ(NormalWindowsPath(std::string("C:\\a\0b", 6)), "");
}

// The drive letter becomes an upper-case folder below the root. Server and share become lower-case
// folders below UNC, and the names after them keep their spelling. ".." is resolved before the
// root is put in front, so C:\..\..\etc becomes /r/C/etc and cannot climb out. A relative path
// gives an empty string.
TEST(WindowsRules, HostPathStaysBelowTheRoot) {
    EXPECT_EQ(HostPathFor("/r", "C:\\a\\b"), "/r/C/a/b");
    EXPECT_EQ(HostPathFor("/r", "c:\\a\\"), "/r/C/a");
    EXPECT_EQ(HostPathFor("/r", "C:\\"), "/r/C");
    EXPECT_EQ(HostPathFor("/r", "\\\\srv\\share\\x"), "/r/UNC/srv/share/x");
    EXPECT_EQ(HostPathFor("/r", "\\\\SRV\\Share\\X"), "/r/UNC/srv/share/X");
    EXPECT_EQ(HostPathFor("/r", "\\\\?\\UNC\\Srv\\SHARE"), "/r/UNC/srv/share");
    EXPECT_EQ(HostPathFor("/r", "C:\\..\\..\\etc"), "/r/C/etc");
    EXPECT_EQ(HostPathFor("/r", "C:/a/../../b"), "/r/C/b");
    EXPECT_EQ(HostPathFor("/r", "etc"), "");
}

// Windows hands a \\?\ path to the file system as it is written, and normalises any other: the
// final dots and blanks of the last name go, one final dot of every other name, "." and "..".
TEST(WindowsRules, AVerbatimPathNamesExactlyWhatItSpellsAndAnyOtherIsNormalised) {
    // The first row and its plain twin show the difference: \\?\C:\a \b. keeps the final dot,
    // while C:\a \b. loses it, and both keep the blank inside the path. In the verbatim form a "."
    // or "..", a doubled backslash or a forward slash is refused, because nothing would normalise
    // it. In C:\cat\.. the blank after the dots makes it no parent step: the last name is stripped
    // to nothing and cat remains.
    const PathCase cases[] = {
        {"\\\\?\\C:\\a \\b.", "/r/C/a /b."},
        {"\\\\?\\c:\\.. \\", "/r/C/.. "},
        {"\\\\?\\C:\\cat\\..\t", "/r/C/cat/..\t"},
        {"\\\\?\\C:\\cat\\ \\x", "/r/C/cat/ /x"},
        {"\\\\?\\UNC\\srv\\share\\ x", "/r/UNC/srv/share/ x"},
        {"\\\\?\\C:\\", "/r/C"},
        {"\\\\?\\C:\\x\\..\\y", ""},
        {"\\\\?\\C:\\x\\.", ""},
        {"\\\\?\\C:\\x\\\\y", ""},
        {"\\\\?\\C:\\x/y", ""},
        {"\\\\?\\x", ""},
        {"C:\\a \\b.", "/r/C/a /b"},
        {"C:\\a.\\b", "/r/C/a/b"},
        {"C:\\cat\\.. ", "/r/C/cat"},
        {"C:\\cat\\ ", "/r/C/cat"},
        {"C:\\cat\\..\\", "/r/C"},
        {"C:\\cat\\...\\x", ""},  // "..." loses one final dot and is left as ".."
    };
    for (const auto& c : cases) EXPECT_EQ(HostPathFor("/r", c.path), c.normal) << c.path;
}

// Every test gets a provider of its own, with an empty disk, script and counters.
class TestServicesTest : public ::testing::Test {
protected:
    // Reads a folder to its end, keyed by name so that the tests do not depend on listing order. A
    // folder that cannot be opened records a failure and gives an empty map instead of following a
    // null pointer.
    std::map<std::string, FolderEntry> listing(std::string_view folder) {
        std::map<std::string, FolderEntry> entries;
        auto list = sys.openFolder(folder);
        EXPECT_NE(list, nullptr) << folder;
        FolderEntry entry;
        while (list && list->next(entry)) entries[entry.name] = entry;
        return entries;
    }

    TestServices sys;
};

// Lays one entry of each sort, then checks its attributes and size as the listing reports them.
TEST_F(TestServicesTest, ListsWhatWindowsLists) {
    sys.makeFile("C:\\d\\plain.txt", "12345");
    sys.makeFile("C:\\d\\hidden.dat", "x");
    sys.setAttributes("C:\\d\\hidden.dat", attr::Hidden | attr::System);
    sys.makeFolder("C:\\d\\sub");
    sys.makeFolder("C:\\d\\隐藏");
    sys.setAttributes("C:\\d\\隐藏", attr::Hidden);
    sys.makeFolder("C:\\elsewhere");
    sys.makeFolderLink("C:\\d\\junction", "C:\\elsewhere");
    sys.makeFile("C:\\elsewhere\\target.txt", "abc");
    sys.makeFolderLink("C:\\d\\broken", "C:\\gone");
    // Made directly on the host, because the provider's own helper links folders.
    std::filesystem::create_symlink(sys.hostPath("C:\\elsewhere\\target.txt"), sys.hostPath("C:\\d\\filelink"));
    // 5 GiB does not fit in 32 bits. A size cut to its low half would come back as 1 GiB. The
    // sparse file keeps the test from writing that much.
    sys.makeSparseFile("C:\\d\\big.bin", 5ull << 30);

    const auto entries = listing("C:\\d\\");
    // The eight entries laid directly in the folder plus "." and "..". The file in C:\elsewhere
    // must not appear through the junction.
    ASSERT_EQ(entries.size(), 10u);
    const auto attributes = [&](const char* name) { return entries.at(name).attributes; };
    EXPECT_EQ(attributes("."), attr::Directory);
    EXPECT_EQ(attributes(".."), attr::Directory);
    EXPECT_EQ(attributes("plain.txt"), attr::Archive);
    EXPECT_EQ(entries.at("plain.txt").size, 5u);
    // The attributes set replace Archive on a file, whereas a folder keeps Directory beside them.
    EXPECT_EQ(attributes("hidden.dat"), attr::Hidden | attr::System);
    EXPECT_EQ(attributes("sub"), attr::Directory);
    EXPECT_EQ(attributes("隐藏"), attr::Directory | attr::Hidden);
    EXPECT_EQ(attributes("junction"), attr::Directory | attr::ReparsePoint);
    EXPECT_EQ(entries.at("junction").size, 0u);
    // A link to a file, or to nothing, is a file of the link's own size.
    EXPECT_EQ(attributes("filelink"), attr::Archive);
    struct stat own {};
    // lstat reads the link itself. stat would follow it and give the 3 bytes of the target.
    ASSERT_EQ(::lstat(sys.hostPath("C:\\d\\filelink").c_str(), &own), 0);
    EXPECT_EQ(entries.at("filelink").size, static_cast<std::uint64_t>(own.st_size));
    EXPECT_EQ(attributes("broken"), attr::Archive);
    EXPECT_EQ(entries.at("big.bin").size, 5ull << 30);
}

// Opening gives null in each case, but only the relative path raises the counter. A missing folder
// and a file asked for as a folder are ordinary failures.
TEST_F(TestServicesTest, ListingFailsForWhatIsNoFolder) {
    sys.makeFile("C:\\d\\file.txt");
    EXPECT_EQ(sys.openFolder("C:\\missing\\"), nullptr);
    EXPECT_EQ(sys.openFolder("C:\\d\\file.txt\\"), nullptr);
    EXPECT_EQ(sys.relativePathsSeen(), 0);
    EXPECT_EQ(sys.openFolder("d\\"), nullptr);
    EXPECT_EQ(sys.relativePathsSeen(), 1);
}

// A relative path gives an empty string and is counted, so a test can tell that the code asked for
// one. An empty path gives the same result without being counted.
TEST_F(TestServicesTest, FullPathIsTheNormalFormAndNeverResolvesARelativePath) {
    EXPECT_EQ(sys.fullPath("c:/Users/tester/Music/../Documents/"), "C:\\Users\\tester\\Documents\\");
    EXPECT_EQ(sys.fullPath("\\\\?\\C:\\Windows"), "\\\\?\\C:\\Windows");
    // A long-path form keeps a ".." name, which no entry is named by.
    EXPECT_EQ(sys.fullPath("\\\\?\\C:\\x\\.."), "\\\\?\\C:\\x\\..");
    EXPECT_EQ(sys.fullPath(""), "");
    EXPECT_EQ(sys.relativePathsSeen(), 0);
    EXPECT_EQ(sys.fullPath("Documents"), "");
    EXPECT_EQ(sys.relativePathsSeen(), 1);
}

// As the platform names an opened entry: every link on the way followed, names as the disk
// holds them; a missing entry keeps its normal form, and no entry outside the drives has a name.
TEST_F(TestServicesTest, FullPathOfAnExistingEntryFollowsEveryLink) {
    sys.makeFolder("C:\\real\\sub");
    sys.makeFolderLink("C:\\d\\link", "C:\\real");
    sys.makeFolder("\\\\?\\C:\\d\\x ");
    sys.makeFolder("\\\\srv\\share\\f");
    // This link leaves the provider's root for the host's own, so its target has no Windows name
    // and fullPath must return an empty string.
    std::filesystem::create_directory_symlink("/", sys.hostPath("C:\\d\\host"));
    EXPECT_EQ(sys.fullPath("C:\\d\\link\\sub\\"), "C:\\real\\sub");
    EXPECT_EQ(sys.fullPath("\\\\?\\C:\\d\\link"), "C:\\real");
    // Only the part up to the link exists. The whole path is therefore left as it was, with its
    // link and trailing backslash, where the existing folder above is resolved and loses the
    // backslash.
    EXPECT_EQ(sys.fullPath("C:\\d\\link\\missing\\"), "C:\\d\\link\\missing\\");
    EXPECT_EQ(sys.fullPath("\\\\?\\C:\\d\\x "), "C:\\d\\x ");
    // The stripped name matches nothing on the disk, as only "x " was made, so the normal form
    // comes back.
    EXPECT_EQ(sys.fullPath("C:\\d\\x "), "C:\\d\\x");  // the name loses its blank
    EXPECT_EQ(sys.fullPath("c:\\"), "C:\\");
    EXPECT_EQ(sys.fullPath("\\\\srv\\share\\f"), "\\\\srv\\share\\f");
    EXPECT_EQ(sys.fullPath("C:\\d\\host"), "");
    EXPECT_EQ(sys.relativePathsSeen(), 0);
}

// A link to a folder counts as a folder and never as a file, even here, where it points back to
// the folder that holds it. Empty paths are simply absent, and just the relative "d" is counted.
TEST_F(TestServicesTest, ExistenceTestsTellFoldersFromFiles) {
    sys.makeFile("C:\\d\\file.txt");
    sys.makeFolderLink("C:\\d\\junction", "C:\\d");
    EXPECT_TRUE(sys.folderExists("C:\\d"));
    EXPECT_TRUE(sys.folderExists("c:\\d\\"));
    EXPECT_TRUE(sys.folderExists("C:\\d\\junction"));
    EXPECT_FALSE(sys.folderExists("C:\\d\\file.txt"));
    EXPECT_FALSE(sys.folderExists(""));
    EXPECT_TRUE(sys.fileExists("C:\\d\\file.txt"));
    EXPECT_FALSE(sys.fileExists("C:\\d"));
    EXPECT_FALSE(sys.fileExists("C:\\d\\junction"));
    EXPECT_FALSE(sys.fileExists("C:\\d\\missing"));
    EXPECT_FALSE(sys.fileExists(""));
    EXPECT_FALSE(sys.folderExists("d"));
    EXPECT_EQ(sys.relativePathsSeen(), 1);
}

// Names are given relative to the open folder. A read-only file, a locked file, a folder, a link
// to a folder and a missing name all get the same answer, Refused.
TEST_F(TestServicesTest, AnOpenFolderDeletesWhatWindowsDeletesAndRefusesWhatItRefuses) {
    sys.makeFile("C:\\d\\readonly.txt");
    sys.setAttributes("C:\\d\\readonly.txt", attr::ReadOnly | attr::Archive);
    sys.makeFile("C:\\d\\locked.txt");
    sys.failDelete("C:\\d\\locked.txt");
    sys.makeFolder("C:\\d\\sub");
    sys.makeFolderLink("C:\\d\\junction", "C:\\d\\sub");
    sys.makeFile("C:\\d\\plain.txt");
    const auto d = sys.openFolder("C:\\d\\");
    ASSERT_NE(d, nullptr);

    for (const char* refused : {"readonly.txt", "locked.txt", "sub", "junction", "missing.txt"})
        EXPECT_EQ(d->deleteFile(refused), Removal::Refused) << refused;
    for (const char* kept : {"C:\\d\\readonly.txt", "C:\\d\\locked.txt", "C:\\d\\junction"})
        EXPECT_TRUE(sys.exists(kept)) << kept;
    // Refused attempts must leave no trace in the record, since other tests read it as the list of
    // what is gone.
    EXPECT_TRUE(sys.removed().empty());

    // found without letter case, recorded as the disk spells it
    EXPECT_EQ(d->deleteFile("PLAIN.TXT"), Removal::Done);
    EXPECT_FALSE(sys.exists("C:\\d\\plain.txt"));
    EXPECT_EQ(sys.removed(), std::vector<std::string>{"C:\\d\\plain.txt"});
}

// The link goes and the file it points to stays, so a sweep that meets a link cannot reach data
// elsewhere through it.
TEST_F(TestServicesTest, DeletingAFileLinkLeavesItsTarget) {
    sys.makeFile("C:\\keep\\target.txt", "data");
    std::filesystem::create_symlink(sys.hostPath("C:\\keep\\target.txt"), sys.hostPath("C:\\keep\\link.txt"));
    EXPECT_EQ(sys.openFolder("C:\\keep\\")->deleteFile("link.txt"), Removal::Done);
    EXPECT_FALSE(sys.exists("C:\\keep\\link.txt"));
    EXPECT_TRUE(sys.fileExists("C:\\keep\\target.txt"));
}

// NotEmpty is kept apart from Refused, so a caller can tell a folder with something left in it
// from one that cannot be removed. A junction is removed as a link even though its target holds a
// file, and that file survives.
TEST_F(TestServicesTest, AnOpenFolderRemovesEmptyFoldersAndLinksThemselves) {
    sys.makeFile("C:\\target\\file.txt");
    sys.makeFolderLink("C:\\d\\junction", "C:\\target");
    sys.makeFile("C:\\d\\full\\file.txt");
    sys.makeFolder("C:\\d\\stuck");
    sys.failRemove("C:\\d\\stuck");
    sys.makeFolder("C:\\d\\empty");
    sys.makeFile("C:\\d\\file.txt");
    const auto d = sys.openFolder("C:\\d\\");
    ASSERT_NE(d, nullptr);

    EXPECT_EQ(d->removeFolder("full"), Removal::NotEmpty);
    for (const char* refused : {"stuck", "file.txt", "missing"}) EXPECT_EQ(d->removeFolder(refused), Removal::Refused) << refused;
    EXPECT_TRUE(sys.exists("C:\\d\\stuck"));

    EXPECT_EQ(d->removeFolder("junction"), Removal::Done);
    EXPECT_EQ(d->removeFolder("EMPTY"), Removal::Done);
    EXPECT_FALSE(sys.exists("C:\\d\\junction"));
    EXPECT_FALSE(sys.exists("C:\\d\\empty"));
    EXPECT_TRUE(sys.fileExists("C:\\target\\file.txt"));
    // The record keeps the order of removal and the disk's spelling, hence "empty" although
    // "EMPTY" was asked for.
    EXPECT_EQ(sys.removed(), (std::vector<std::string>{"C:\\d\\junction", "C:\\d\\empty"}));
}

// What a relative open finds: a folder it opens, and what it never enters.
TEST_F(TestServicesTest, AnOpenFolderOpensItsSubfoldersButNeverALink) {
    sys.makeFile("C:\\d\\sub\\inner.txt", "x");
    sys.makeFolderLink("C:\\d\\junction", "C:\\d\\sub");
    sys.makeFile("C:\\d\\file.txt");
    sys.makeFolder("C:\\d\\locked");
    // The folder exists but cannot be listed, which must be reported as Locked and not as Gone.
    sys.failList("C:\\d\\locked");
    const auto d = sys.openFolder("C:\\d\\");
    ASSERT_NE(d, nullptr);
    // The junction leads to a real folder and is still reported as a link, so code that walks down
    // a tree does not leave it.
    const std::pair<const char*, OpenedChild::Found> cases[] = {
        {"sub", OpenedChild::Found::Folder},    {"SUB", OpenedChild::Found::Folder},
        {"junction", OpenedChild::Found::Link}, {"file.txt", OpenedChild::Found::NotFolder},
        {"missing", OpenedChild::Found::Gone},  {"locked", OpenedChild::Found::Locked},
    };
    for (const auto& [name, found] : cases) {
        const OpenedChild child = d->openFolder(name);
        EXPECT_EQ(child.found, found) << name;
        // The folder pointer is set for Folder and null for every other result, so callers have to
        // look at the result before using it.
        EXPECT_EQ(child.folder != nullptr, found == OpenedChild::Found::Folder) << name;
    }
    const OpenedChild sub = d->openFolder("Sub");
    ASSERT_NE(sub.folder, nullptr);
    EXPECT_EQ(sub.folder->resolvedName(), "C:\\d\\sub");
    // A folder opened by name from its parent must have the same identity as when it is looked up
    // by its full path, or the two could not be compared.
    EXPECT_EQ(sub.folder->identity(), sys.folderIdentity("C:\\d\\sub"));
}

// The set-up helpers throw where the services under test only count. A mistyped path in a test
// then stops it at once instead of laying files in an unexpected place.
TEST_F(TestServicesTest, HelpersRefuseRelativePaths) {
    EXPECT_THROW(sys.makeFile("cache\\a.txt"), std::invalid_argument);
    EXPECT_THROW(sys.makeFolder(""), std::invalid_argument);
    EXPECT_THROW(sys.failDelete("a.txt"), std::invalid_argument);
    EXPECT_FALSE(sys.exists("cache"));
}

TEST(TestServicesLifetime, RootGoesWithTheProvider) {
    std::string root;
    {
        TestServices sys;
        sys.makeFile("C:\\a\\b.txt", "x");
        // A link back to its own parent: cleaning up must remove it as a link, not descend through
        // it.
        sys.makeFolderLink("C:\\a\\link", "C:\\a");
        root = sys.hostPath("C:\\");
        // Proves that the root was there, without which the check after the block could pass for
        // nothing.
        ASSERT_TRUE(std::filesystem::exists(root));
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root).parent_path()));
}

// Registry, environment and INI reading are held to the real platform's by the contract suite
// (tests/contract/); what is the test provider's own stays here.

TEST_F(TestServicesTest, IniFilesAreReadFromTheDisk) {
    sys.makeFile("C:\\QQ\\UserDataInfo.ini", "[UserDataSet]\r\nUserDataSavePathType=2\r\nUserDataSavePath=E:\\QQ\r\n");
    EXPECT_EQ(sys.iniInteger("C:\\QQ\\UserDataInfo.ini", "UserDataSet", "UserDataSavePathType", 0), 2);
    // Two rules in one call: the path is normalised before the file is looked up, so the ".." step
    // needs no folder "qq", and the section name matches without letter case.
    EXPECT_EQ(sys.iniText("c:\\qq\\..\\QQ\\UserDataInfo.ini", "userdataset", "UserDataSavePath", ""), "E:\\QQ");
    // A missing file, a folder and a relative path all give the caller's default. Only the
    // relative one is counted.
    EXPECT_EQ(sys.iniText("C:\\QQ\\missing.ini", "UserDataSet", "UserDataSavePath", "none"), "none");
    EXPECT_EQ(sys.iniText("C:\\QQ", "UserDataSet", "UserDataSavePath", "none"), "none");
    EXPECT_EQ(sys.iniText("UserDataInfo.ini", "UserDataSet", "UserDataSavePath", "none"), "none");
    EXPECT_EQ(sys.relativePathsSeen(), 1);
}

// The hook runs once per call, which lets a test act in the middle of a long run, at the moment
// the code lets messages through.
TEST_F(TestServicesTest, PumpCountsAndCallsBack) {
    int calls = 0;
    sys.onPump = [&] { ++calls; };
    sys.processMessages();
    sys.processMessages();
    EXPECT_EQ(sys.pumpCount(), 2);
    EXPECT_EQ(calls, 2);
}

// The Ok box leaves the queued No alone, and the first Yes/No box takes it. With the script used
// up, the next Yes/No box is answered Yes.
TEST_F(TestServicesTest, MessageBoxesAnswerFromTheScript) {
    const int window = 0;
    // The owner is just an identity to compare, so the address of any local variable serves.
    const WindowOwner owner(&window);
    sys.answerYesNo(MessageAnswer::No);
    EXPECT_EQ(sys.messageBox(owner, "done", "提示", MessageButtons::Ok), MessageAnswer::Ok);
    EXPECT_EQ(sys.messageBox(owner, "sure?", "提示", MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(sys.unusedAnswers(), 0u);
    EXPECT_EQ(sys.messageBox(owner, "again?", "提示", MessageButtons::YesNo), MessageAnswer::Yes);
    sys.applicationMessageBox("alone", "提示");

    ASSERT_EQ(sys.messages().size(), 4u);
    EXPECT_EQ(sys.messages()[0].owner, owner);
    EXPECT_EQ(sys.messages()[0].text, "done");
    EXPECT_EQ(sys.messages()[0].caption, "提示");
    EXPECT_EQ(sys.messages()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(sys.messages()[1].buttons, MessageButtons::YesNo);
    // A box shown through the application has no window of its own, so it is recorded with an
    // empty owner.
    EXPECT_EQ(sys.messages()[3].owner, WindowOwner());
    EXPECT_EQ(sys.messages()[3].text, "alone");
}

// A scripted nullopt is a user's Cancel, and an unscripted dialog ends the same way. Each kind of
// dialog has its own queue, and every call is recorded whether it was scripted or not.
TEST_F(TestServicesTest, DialogsAnswerFromTheScriptAndCancelAfterIt) {
    const int window = 0;
    const WindowOwner owner(&window);
    sys.answerFolderBrowse("D:\\QQ");
    sys.answerFolderBrowse(std::nullopt);
    sys.answerOpenFile("D:\\QQLive\\QQLive.exe");
    EXPECT_EQ(sys.browseForFolder(owner, "选择", "C:\\"), "D:\\QQ");
    EXPECT_EQ(sys.browseForFolder(owner, "选择", ""), std::nullopt);
    EXPECT_EQ(sys.browseForFolder(owner, "选择", ""), std::nullopt);
    EXPECT_EQ(sys.openFile(owner, "QQLive.exe"), "D:\\QQLive\\QQLive.exe");
    EXPECT_EQ(sys.openFile(owner, "QQLive.exe"), std::nullopt);
    sys.shellOpen(owner, "https://example.com/");

    ASSERT_EQ(sys.folderBrowses().size(), 3u);
    EXPECT_EQ(sys.folderBrowses()[0].owner, owner);
    EXPECT_EQ(sys.folderBrowses()[0].prompt, "选择");
    EXPECT_EQ(sys.folderBrowses()[0].preselect, "C:\\");
    ASSERT_EQ(sys.fileOpens().size(), 2u);
    EXPECT_EQ(sys.fileOpens()[0].fileName, "QQLive.exe");
    ASSERT_EQ(sys.shellOpens().size(), 1u);
    EXPECT_EQ(sys.shellOpens()[0].address, "https://example.com/");
    EXPECT_EQ(sys.shellOpens()[0].owner, owner);
}

TEST_F(TestServicesTest, ProgramFileValuesAreSettable) {
    sys.setExecutablePath("D:\\Tools\\Sorvex.exe");
    sys.setFileVersion("D:\\Tools\\Sorvex.exe", {0x00020000, 0x000000DD});
    sys.setString(65287, "文本");
    EXPECT_EQ(sys.executablePath(), "D:\\Tools\\Sorvex.exe");
    // The version is found although letter case and the "." step differ from how it was set, so it
    // is looked up by path and not by exact text.
    const auto version = sys.fileVersion("d:\\tools\\.\\SORVEX.EXE");
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->fileVersionMS, 0x00020000u);
    EXPECT_EQ(version->fileVersionLS, 0x000000DDu);
    EXPECT_EQ(sys.fileVersion("D:\\Tools\\other.exe"), std::nullopt);
    EXPECT_EQ(sys.loadString(65287), "文本");
    // An identifier that was never set gives an empty text and not an error.
    EXPECT_EQ(sys.loadString(65288), "");
}

}  // namespace
}  // namespace sorvex::test
