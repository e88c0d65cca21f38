// What both providers of the platform must give alike, or the native tests built on the test
// provider prove nothing of the real program: listing with attributes and sizes, deletion and
// removal through open folders, full paths, folder identities, the protected folders, names found
// without regard to letter case, INI files read with Windows' own rules, the registry's views and
// missing keys and values. The same source runs natively against the test provider and under
// Wine against the Win32 provider; where they differed, the test provider was made to follow.

#include "PlatformSide.h"

#include "base/PathText.h"
#include "cleanup/ProtectedFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorvex::contract {
namespace {

class PlatformContract : public ::testing::Test {
protected:
    std::unique_ptr<Side> side = MakeSide();
    const std::string& scratch = side->scratch();

    // Every entry of a folder by its listed name; fails the test when the folder cannot be listed.
    std::map<std::string, FolderEntry> listed(const std::string& folder) {
        std::map<std::string, FolderEntry> entries;
        const auto listing = side->files().openFolder(folder);
        EXPECT_NE(listing, nullptr) << folder;
        for (FolderEntry entry; listing && listing->next(entry);) entries[entry.name] = entry;
        return entries;
    }
};

// ---- listing -----------------------------------------------------------------------------------

TEST_F(PlatformContract, ListsEveryEntryWithItsAttributesAndSize) {
    const std::string top = scratch + "list\\";
    const std::uint64_t huge = (std::uint64_t{5} << 30) + 123;  // above 4 GiB: the size's high half
    side->makeFile(top + "plain.txt", "12345");
    side->makeFile(top + "腾讯缓存.dat", "1234567");
    side->makeSizedFile(top + "huge.bin", huge);
    const struct {
        const char* name;
        std::uint32_t bits;
    } marked[] = {
        {"hidden.dat", attr::Hidden},
        {"system.dat", attr::System},
        {"readonly.dat", attr::ReadOnly},
        {"all.dat", attr::ReadOnly | attr::Hidden | attr::System | attr::Archive},
    };
    for (const auto& m : marked) {
        side->makeFile(top + m.name, "abc");
        side->setAttributes(top + m.name, m.bits);
    }
    side->makeFolder(top + "sub");
    side->makeFile(top + "sub\\inner.txt", "x");
    side->makeFolder(top + "隐藏");
    side->setAttributes(top + "隐藏", attr::Hidden);
    side->makeFolder(scratch + "elsewhere");
    side->makeFile(scratch + "elsewhere\\target.txt", "abc");
    side->makeFolderLink(top + "junction", scratch + "elsewhere");

    const auto entries = listed(top);
    const struct {
        const char* name;
        std::uint32_t attributes;
        std::uint64_t size;
    } expected[] = {
        {".", attr::Directory, 0},
        {"..", attr::Directory, 0},
        {"plain.txt", attr::Archive, 5},
        {"腾讯缓存.dat", attr::Archive, 7},
        {"huge.bin", attr::Archive, huge},
        {"hidden.dat", attr::Hidden, 3},
        {"system.dat", attr::System, 3},
        {"readonly.dat", attr::ReadOnly, 3},
        {"all.dat", attr::ReadOnly | attr::Hidden | attr::System | attr::Archive, 3},
        {"sub", attr::Directory, 0},
        {"隐藏", attr::Directory | attr::Hidden, 0},
        {"junction", attr::Directory | attr::ReparsePoint, 0},
    };
    EXPECT_EQ(entries.size(), std::size(expected));
    for (const auto& e : expected) {
        const auto found = entries.find(e.name);
        ASSERT_NE(found, entries.end()) << e.name;
        // Windows clears a file's archive bit when other bits are set in its place; Wine lists it
        // on every file. Nothing of the program reads it.
        EXPECT_EQ(found->second.attributes & ~attr::Archive, e.attributes & ~attr::Archive) << e.name;
        if (e.attributes & attr::Archive) {
            EXPECT_NE(found->second.attributes & attr::Archive, 0u) << e.name;
        }
        EXPECT_EQ(found->second.size, e.size) << e.name;
    }
}

TEST_F(PlatformContract, ListsNothingForWhatIsNoFolder) {
    side->makeFile(scratch + "file.txt", "x");
    EXPECT_EQ(side->files().openFolder(scratch + "missing\\"), nullptr);
    EXPECT_EQ(side->files().openFolder(scratch + "file.txt\\"), nullptr);
    EXPECT_EQ(side->files().openFolder(scratch + "missing\\below\\"), nullptr);
}

// A walk tells where a folder lies by the name its listing gives: the name fullPath gives the path
// it was opened by, spelled as the folder was made and with a link followed to its target.
TEST_F(PlatformContract, AListingNamesTheFolderItReadsAsFullPathNamesItsPath) {
    side->makeFolder(scratch + "Mixed\\Sub");
    side->makeFolder(scratch + "elsewhere");
    side->makeFolderLink(scratch + "Mixed\\link", scratch + "elsewhere");
    FileSystem& files = side->files();
    const struct {
        std::string folder;
        const char* nameEnd;
    } cases[] = {
        {scratch + "mixed\\sub\\", "\\Mixed\\Sub"},
        {scratch + "MIXED\\LINK\\", "\\elsewhere"},
        {WithLongPathPrefix(scratch + "Mixed"), "\\Mixed"},
    };
    for (const auto& c : cases) {
        const auto listing = files.openFolder(AddPathSlash(c.folder));
        ASSERT_NE(listing, nullptr) << c.folder;
        const std::string name = listing->resolvedName();
        EXPECT_EQ(WithoutTrailingSlashes(name), WithoutTrailingSlashes(files.fullPath(c.folder))) << c.folder;
        EXPECT_TRUE(WithoutTrailingSlashes(WithoutLongPathPrefix(name)).ends_with(c.nameEnd)) << c.folder << " " << name;
    }
}

// ---- letter case -------------------------------------------------------------------------------

// Windows finds files and folders whatever the letter case asked, and lists and names them as
// they were made.
TEST_F(PlatformContract, FindsFilesAndFoldersWithoutRegardToLetterCase) {
    side->makeFile(scratch + "Mixed\\File.TXT", "abc");
    side->makeFolder(scratch + "Mixed\\Sub");
    side->makeFile(scratch + "Config.INI", "[Cache]\r\nDirectory=D:\\Cache\r\n");
    FileSystem& files = side->files();

    EXPECT_TRUE(files.folderExists(scratch + "MIXED"));
    EXPECT_TRUE(files.folderExists(scratch + "mixed\\sub\\"));
    EXPECT_TRUE(files.fileExists(scratch + "mixed\\file.txt"));
    EXPECT_FALSE(files.fileExists(scratch + "MIXED\\SUB"));

    const auto entries = listed(scratch + "mIxEd\\");
    EXPECT_EQ(entries.count("File.TXT"), 1u);
    EXPECT_EQ(entries.count("Sub"), 1u);
    EXPECT_EQ(entries.size(), 4u);  // with "." and ".."

    // The platform's name of an existing entry is spelled as the entry was made.
    EXPECT_TRUE(files.fullPath(scratch + "MIXED\\file.txt").ends_with("\\Mixed\\File.TXT"))
        << files.fullPath(scratch + "MIXED\\file.txt");
    const auto identity = files.folderIdentity(scratch + "Mixed");
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(files.folderIdentity(scratch + "mixed\\"), identity);

    EXPECT_EQ(side->settings().iniText(scratch + "config.ini", "CACHE", "directory", "-"), "D:\\Cache");

    // An open folder finds its entries the same way.
    const auto mixed = files.openFolder(scratch + "mixed\\");
    ASSERT_NE(mixed, nullptr);
    {
        const OpenedChild sub = mixed->openFolder("SUB");
        EXPECT_EQ(sub.found, OpenedChild::Found::Folder);
        EXPECT_NE(sub.folder, nullptr);
    }  // closed before it goes, as a sweep closes it
    EXPECT_EQ(mixed->deleteFile("FILE.TXT"), Removal::Done);
    EXPECT_FALSE(files.fileExists(scratch + "Mixed\\File.TXT"));
    EXPECT_EQ(mixed->removeFolder("sUb"), Removal::Done);
    EXPECT_FALSE(files.folderExists(scratch + "Mixed\\Sub"));
}

// ---- reaching entries from an open folder ------------------------------------------------------

// Below the folder a sweep opens, nothing is reached by a path or through a link: a link is
// never entered, and a link deleted or removed goes as a link, or stays where the platform can
// only follow it; its target keeps everything either way.
TEST_F(PlatformContract, AnOpenFolderNeverReachesThroughALink) {
    side->makeFile(scratch + "outside\\full\\keep.txt", "outside");
    side->makeFolder(scratch + "outside\\empty");
    side->makeFile(scratch + "outside\\target.txt", "target");
    side->makeFolder(scratch + "cache");
    side->makeFolderLink(scratch + "cache\\toFull", scratch + "outside\\full");
    side->makeFolderLink(scratch + "cache\\toEmpty", scratch + "outside\\empty");
    side->makeFileLink(scratch + "cache\\toFile.txt", scratch + "outside\\target.txt");
    FileSystem& files = side->files();
    const auto cache = files.openFolder(scratch + "cache\\");
    ASSERT_NE(cache, nullptr);

    for (const char* link : {"toFull", "toEmpty"}) {
        const OpenedChild child = cache->openFolder(link);
        EXPECT_EQ(child.found, OpenedChild::Found::Link) << link;
        EXPECT_EQ(child.folder, nullptr) << link;
    }
    const struct {
        const char* link;
        Removal removal;
    } removals[] = {
        {"toFull", cache->removeFolder("toFull")},
        {"toEmpty", cache->removeFolder("toEmpty")},
        {"toFile.txt", cache->deleteFile("toFile.txt")},
    };
    for (const auto& r : removals) {
        EXPECT_TRUE(r.removal == Removal::Done || r.removal == Removal::LinkLeft) << r.link;
        // Gone exactly when it was said to go.
        const bool stands = files.folderExists(scratch + "cache\\" + r.link) || files.fileExists(scratch + "cache\\" + r.link);
        EXPECT_EQ(stands, r.removal == Removal::LinkLeft) << r.link;
    }
    EXPECT_TRUE(files.fileExists(scratch + "outside\\full\\keep.txt"));
    EXPECT_TRUE(files.folderExists(scratch + "outside\\empty"));
    EXPECT_TRUE(files.fileExists(scratch + "outside\\target.txt"));
}

TEST_F(PlatformContract, AnOpenFolderRemovesOnlyAnEmptyFolderAndOnlyFilesAsFiles) {
    side->makeFile(scratch + "top\\full\\inner.txt", "x");
    side->makeFolder(scratch + "top\\empty");
    side->makeFile(scratch + "top\\file.txt", "x");
    FileSystem& files = side->files();
    const auto top = files.openFolder(scratch + "top\\");
    ASSERT_NE(top, nullptr);

    EXPECT_EQ(top->removeFolder("full"), Removal::NotEmpty);
    EXPECT_TRUE(files.fileExists(scratch + "top\\full\\inner.txt"));
    EXPECT_EQ(top->deleteFile("empty"), Removal::Refused);
    EXPECT_TRUE(files.folderExists(scratch + "top\\empty"));
    EXPECT_EQ(top->openFolder("file.txt").found, OpenedChild::Found::NotFolder);
    EXPECT_EQ(top->openFolder("missing").found, OpenedChild::Found::Gone);
    EXPECT_EQ(top->deleteFile("missing.txt"), Removal::Refused);

    // A folder opened from another is that folder: its identity, its entries and its own relatives.
    const OpenedChild full = top->openFolder("full");
    ASSERT_NE(full.folder, nullptr);
    EXPECT_EQ(full.folder->identity(), files.folderIdentity(scratch + "top\\full"));
    EXPECT_EQ(full.folder->deleteFile("inner.txt"), Removal::Done);
    EXPECT_EQ(top->removeFolder("empty"), Removal::Done);
    EXPECT_FALSE(files.folderExists(scratch + "top\\empty"));
}

// ---- full paths, identities and protected folders ----------------------------------------------

// A sweep compares folders by their full paths: "." and ".." are resolved, an existing entry is
// named as it was made and through its links, and a relative text names nothing, since it would be
// resolved against the working folder.
TEST_F(PlatformContract, FullPathResolvesDotsLetterCaseAndLinksAndNoRelativeText) {
    side->makeFolder(scratch + "Real\\Sub");
    side->makeFolderLink(scratch + "Link", scratch + "Real");
    FileSystem& files = side->files();
    const std::string real(WithoutTrailingSlashes(files.fullPath(scratch + "Real")));
    ASSERT_TRUE(WithoutLongPathPrefix(real).ends_with("\\Real")) << real;
    const struct {
        std::string path;
        std::string full;
    } cases[] = {
        {scratch + "Real\\Sub\\..", real},
        {scratch + "Missing\\..\\Real", real},
        {scratch + "Real\\.\\Sub", real + "\\Sub"},
        {scratch + "REAL\\sub\\", real + "\\Sub"},
        {scratch + "Link\\Sub", real + "\\Sub"},
        {WithLongPathPrefix(scratch + "Real"), real},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutTrailingSlashes(files.fullPath(c.path)), c.full) << c.path;
    for (const char* relative : {"Real\\Sub", ".\\Real", "..\\Real"}) EXPECT_EQ(files.fullPath(relative), "") << relative;
}

// One folder has one identity whatever names it (letter case, a link, the long form), no other
// folder shares it, and a file or a missing entry has none.
TEST_F(PlatformContract, AFolderHasOneIdentityHoweverItIsNamedAndNoOtherFolderHasIt) {
    side->makeFolder(scratch + "Real\\Sub");
    side->makeFolder(scratch + "Other");
    side->makeFile(scratch + "file.txt", "x");
    side->makeFolderLink(scratch + "Link", scratch + "Real");
    FileSystem& files = side->files();
    const std::optional<FolderIdentity> real = files.folderIdentity(scratch + "Real");
    ASSERT_TRUE(real.has_value());
    for (const std::string& name : {scratch + "REAL\\", scratch + "Link", scratch + "Real\\Sub\\..",
                                    WithLongPathPrefix(scratch + "Real")}) {
        EXPECT_EQ(files.folderIdentity(name), real) << name;
    }
    const auto opened = files.openFolder(scratch + "Link\\");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->identity(), real);
    for (const std::string& other : {scratch + "Other", scratch + "Real\\Sub", scratch}) {
        const std::optional<FolderIdentity> identity = files.folderIdentity(other);
        ASSERT_TRUE(identity.has_value()) << other;
        EXPECT_NE(identity, real) << other;
    }
    for (const std::string& none : {scratch + "file.txt", scratch + "missing", std::string("relative")}) {
        EXPECT_EQ(files.folderIdentity(none), std::nullopt) << none;
    }
}

// The system's known folders come as absolute paths, one for each (two may be one folder: under
// Wine the profile's Desktop, Documents, Downloads, Music, Pictures and Videos are all the host's
// home); each is protected however it is spelled, so is the folder holding it, and a folder of our
// own below them is not.
TEST_F(PlatformContract, TheProtectedFoldersAreAbsoluteAndProtectedHoweverSpelled) {
    FileSystem& files = side->files();
    const std::vector<std::string> folders = files.protectedFolders();
    EXPECT_EQ(folders.size(), 16u);  // Windows, System, both Program Files, ProgramData, the profile and its ten
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(IsAbsolutePath(folder));
        std::string upper = folder;
        for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        for (const std::string& spelling : {folder, AddPathSlash(folder), upper}) EXPECT_TRUE(IsProtectedFolder(files, spelling)) << spelling;
        const std::string trimmed(WithoutTrailingSlashes(folder));
        EXPECT_TRUE(IsProtectedFolder(files, trimmed.substr(0, trimmed.find_last_of('\\') + 1)));
    }
    side->makeFolder(scratch + "cache");
    EXPECT_FALSE(IsProtectedFolder(files, scratch + "cache"));
}

TEST_F(PlatformContract, FindsEnvironmentNamesWithoutRegardToLetterCase) {
    side->setEnvironment("Sorvex_Contract_Folder", "D:\\用户\\AppData");
    EXPECT_EQ(side->settings().environment("SORVEX_CONTRACT_FOLDER"), "D:\\用户\\AppData");
    EXPECT_EQ(side->settings().environment("sorvex_contract_folder"), "D:\\用户\\AppData");
    EXPECT_EQ(side->settings().environment("SORVEX_CONTRACT_UNSET"), "");
}

// ---- registry ----------------------------------------------------------------------------------

// The machine-wide keys of the 32-bit QQ programs live in the 32-bit view on 64-bit Windows; a
// key only in the 64-bit view is found too, and the 32-bit one wins where both hold it.
TEST_F(PlatformContract, ReadsMachineKeysFromThe32BitViewFirst) {
    const std::string only32 = side->registryKey() + "\\Only32";
    const std::string only64 = side->registryKey() + "\\Only64";
    const std::string both = side->registryKey() + "\\Both";
    side->setRegistryText(RegistryRoot::LocalMachine, View::Bit32, only32, "Install", "C:\\32");
    side->setRegistryText(RegistryRoot::LocalMachine, View::Bit64, only64, "Install", "C:\\64");
    side->setRegistryText(RegistryRoot::LocalMachine, View::Bit64, both, "Install", "C:\\64");
    side->setRegistryText(RegistryRoot::LocalMachine, View::Bit32, both, "Install", "C:\\32");
    const struct {
        std::string key;
        std::string expected;
    } cases[] = {{only32, "C:\\32"}, {only64, "C:\\64"}, {both, "C:\\32"}};
    for (const auto& c : cases) {
        const auto key = side->registry().openRegistryKey(RegistryRoot::LocalMachine, c.key);
        ASSERT_NE(key, nullptr) << c.key;
        EXPECT_EQ(key->readText("Install"), c.expected) << c.key;
    }
    // The current user's keys are not the machine's.
    EXPECT_EQ(side->registry().openRegistryKey(RegistryRoot::CurrentUser, only32), nullptr);
}

TEST_F(PlatformContract, FindsKeysAndValuesWithoutRegardToLetterCaseAndMissingOnesAsNothing) {
    const std::string product = side->registryKey() + "\\Tencent\\QQLive";
    side->setRegistryText(RegistryRoot::CurrentUser, View::Bit32, product, "Install", "D:\\腾讯\\QQLive");
    Registry& registry = side->registry();

    std::string folded = "\\" + product;  // a leading backslash anchors the path at the root
    for (char& c : folded) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    const auto key = registry.openRegistryKey(RegistryRoot::CurrentUser, folded);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->readText("INSTALL"), "D:\\腾讯\\QQLive");
    EXPECT_EQ(key->readText("install"), "D:\\腾讯\\QQLive");
    EXPECT_EQ(key->readText("Missing"), "");

    const auto parent = registry.openRegistryKey(RegistryRoot::CurrentUser, side->registryKey() + "\\Tencent");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->readText("Install"), "");
    EXPECT_EQ(registry.openRegistryKey(RegistryRoot::CurrentUser, product + "\\Missing"), nullptr);
    EXPECT_EQ(registry.openRegistryKey(RegistryRoot::LocalMachine, product), nullptr);
}

// ---- INI files ---------------------------------------------------------------------------------

// A file's bytes in UTF-16 with its byte-order mark, as Notepad saves "Unicode" text.
std::string Utf16File(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

struct IniTextCase {
    const char* name;
    std::optional<std::string> content;  // nothing: no file
    const char* section;
    const char* key;
    const char* fallback;
    const char* expected;
};

TEST_F(PlatformContract, ReadsIniTextAsGetPrivateProfileStringReadsIt) {
    const IniTextCase cases[] = {
        {"UTF-16, little-endian", Utf16File(u"[Cache]\r\nDirectory=D:\\视频缓存\r\n", false), "Cache", "Directory", "-",
         "D:\\视频缓存"},
        {"UTF-16, big-endian", Utf16File(u"[C]\r\nk=\"x\"\r\n", true), "C", "k", "-", "x"},
        {"UTF-16 beyond the BMP", Utf16File(u"[C]\nk=\U0001F600\n", false), "C", "k", "-", "\U0001F600"},
        {"UTF-16, a lone surrogate", Utf16File(u"[C]\nk=a" u"\xD800" u"b\n", false), "C", "k", "-", "a\uFFFDb"},
        {"UTF-16 read as bytes without a mark", Utf16File(u"[C]\nk=x\n", false).substr(2), "C", "k", "-", "-"},
        {"plain", "[Cache]\r\nDirectory=D:\\QQLive\\Cache\r\n", "Cache", "Directory", "-", "D:\\QQLive\\Cache"},
        // Without a mark the text is in the ANSI code page, 936 where the products run.
        {"code page 936", "[Cache]\r\nDirectory=D:\\\xCA\xD3\xC6\xB5\xBB\xBA\xB4\xE6\r\n", "Cache", "Directory", "-",
         "D:\\视频缓存"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Cache]\nDirectory=D:\\视频缓存\n", "Cache", "Directory", "-",
         "D:\\视频缓存"},
        {"case of names", "[cache]\ndirectory=x\n", "CACHE", "Directory", "-", "x"},
        {"blanks around", "  [Cache]  \n\t Directory \t=   D:\\x y \t\r\n", "Cache", "Directory", "-", "D:\\x y"},
        {"asked names trimmed", "[Cache]\nDirectory=x\n", " Cache ", " Directory ", "-", "x"},
        {"double quotes", "[C]\nk=\" a b \"\n", "C", "k", "-", " a b "},
        {"single quotes", "[C]\nk='a'\n", "C", "k", "-", "a"},
        {"unmatched quotes", "[C]\nk=\"a'\n", "C", "k", "-", "\"a'"},
        {"one quote", "[C]\nk=\"\n", "C", "k", "-", "\""},
        {"empty quotes", "[C]\nk=\"\"\n", "C", "k", "-", ""},
        {"only one pair", "[C]\nk=\"\"a\"\"\n", "C", "k", "-", "\"a\""},
        {"empty value", "[C]\nk=\n", "C", "k", "-", ""},
        {"equals in value", "[C]\nk==x\n", "C", "k", "-", "=x"},
        {"no equals", "[C]\nk\n", "C", "k", "-", "-"},
        {"comment", "[C]\n;k=x\n", "C", "k", "-", "-"},
        {"missing key", "[C]\nother=x\n", "C", "k", "-", "-"},
        {"missing section", "[D]\nk=x\n", "C", "k", "-", "-"},
        {"outside any section", "k=x\n[C]\n", "C", "k", "-", "-"},
        {"first of two sections only", "[C]\na=1\n[C]\nk=2\n", "C", "k", "-", "-"},
        {"first of two keys", "[C]\nk=1\nK=2\n", "C", "k", "-", "1"},
        {"section ends at the next", "[C]\n[D]\nk=x\n", "C", "k", "-", "-"},
        {"empty file", "", "C", "k", "-", "-"},
        {"no file", std::nullopt, "C", "k", "none", "none"},
        {"default loses trailing blanks", std::nullopt, "C", "k", " x  ", " x"},
        {"default loses quotes", "[C]\n", "C", "k", "'x'", "x"},
        {"empty key name", "[C]\n=x\n", "C", "", "-", "x"},
        {"empty key name, no such line", "[C]\nk=x\n", "C", "", "-", "-"},
    };
    int number = 0;
    for (const auto& c : cases) {
        const std::string file = scratch + "text" + std::to_string(++number) + ".ini";
        if (c.content) side->makeFile(file, *c.content);
        EXPECT_EQ(side->settings().iniText(file, c.section, c.key, c.fallback), c.expected) << c.name;
    }
}

struct IniIntegerCase {
    const char* value;
    int expected;
};

TEST_F(PlatformContract, ReadsIniIntegersAsGetPrivateProfileIntReadsThem) {
    const IniIntegerCase cases[] = {
        {"42", 42},       {"  42  ", 42},    {"-7", -7},       {"+7", 7},         {"12abc", 12},
        {"1 2", 1},       {"abc", 0},        {"-", 0},         {"0x1F", 31},
        {"0b101", 5},     {"0o17", 15},      {"08", 8},        {"\"3\"", 3},      {"4294967295", -1},
        {"4294967296", 0}, {"2147483648", -2147483647 - 1},
        {"\xA3\xB1\xA3\xB2", 0},  // full-width digits, in code page 936
    };
    int number = 0;
    for (const auto& c : cases) {
        const std::string file = scratch + "number" + std::to_string(++number) + ".ini";
        side->makeFile(file, std::string("[S]\r\nk=") + c.value + "\r\n");
        EXPECT_EQ(side->settings().iniInteger(file, "S", "k", 99), c.expected) << c.value;
    }
    // Nothing to read gives the default: no file, no key, an empty or empty-quoted text.
    side->makeFile(scratch + "empty.ini", "[S]\r\nother=1\r\nblank=\r\nquoted=\"\"\r\n");
    EXPECT_EQ(side->settings().iniInteger(scratch + "missing.ini", "S", "k", 99), 99);
    for (const char* key : {"k", "blank", "quoted"})
        EXPECT_EQ(side->settings().iniInteger(scratch + "empty.ini", "S", key, 99), 99) << key;
}

}  // namespace
}  // namespace sorvex::contract
