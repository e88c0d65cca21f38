// Protected folders by identity on the real provider: every spelling Wine opens of one folder
// has one identity, and a folder bound at a second place, whose final path Wine reports as
// spelled there, is refused by its identity where no text comparison sees it.

#include "platform/win32/Win32Services.h"
#include "cleanup/Sweep.h"
#include "cleanup/ProtectedFolders.h"
#include "driver/poll.h"
#include "support/Fixture.h"
#include "support/WineHost.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sorvex::e2e {

namespace {

using win32::Narrow;
using win32::Widen;

std::string KnownFolderPath(const KNOWNFOLDERID& id) {
    win32::UniqueCoTaskString path;
    if (FAILED(SHGetKnownFolderPath(id, 0, nullptr, path.put()))) FixtureFailed("no known folder");
    return Narrow(path.get());
}

// Wine's own name of a prefix folder through its Z: drive, the host's root.
std::string HostDriveSpelling(const std::string& folder) {
    std::string spelled = "Z:" + UnixPathOf(Widen(folder));
    std::replace(spelled.begin(), spelled.end(), '/', '\\');
    return spelled;
}

// Every spelling of the Windows folder that Wine opens: Wine resolves each to C:\windows, so the
// text comparison refuses them already, and the identity agrees.
TEST(ProtectedByIdentity, EverySpellingWineOpensHasTheFoldersIdentity) {
    ScratchFolder scratch;
    const std::string windows = KnownFolderPath(FOLDERID_Windows);
    Win32Services sys;
    const auto identity = sys.folderIdentity(windows);
    ASSERT_TRUE(identity);
    const std::string spellings[] = {
        "\\\\?\\" + windows,
        "\\\\.\\" + windows,
        windows + "\\.\\",
        HostDriveSpelling(windows),
        "\\\\?\\" + HostDriveSpelling(windows),
        scratch.hostFolderLinkTo("windowsLink", windows),
    };
    for (const std::string& spelling : spellings) {
        EXPECT_EQ(sys.folderIdentity(spelling), identity) << spelling;
        EXPECT_TRUE(IsProtectedFolder(sys, spelling)) << spelling;
    }
    // Other folders, a file and a missing entry.
    EXPECT_NE(sys.folderIdentity(windows + "\\system32"), identity);
    EXPECT_NE(sys.folderIdentity(scratch.folder("own")), identity);
    EXPECT_FALSE(sys.folderIdentity(scratch.file("file.txt")));
    EXPECT_FALSE(sys.folderIdentity(scratch.path() + "missing"));
    EXPECT_FALSE(sys.folderIdentity(""));
}

// A host bind mount of Public Documents at C:\sorvex-bound: the same folder, whose final path
// Wine gives as the mount point's. Only the identity ties it to the known folder. The mount
// point lies outside every scratch folder, whose removal would empty the folder through it; the
// test program runs in a mount namespace of its own (scripts/e2e-run.sh), so the mount
// goes with it whatever happens, and the prefix with it at the next run.
TEST(ProtectedByIdentity, AFolderBoundAtASecondPlaceIsRefusedByItsIdentity) {
    if (Given().mount.empty()) FixtureFailed("no --host-mount= given");
    const std::string documents = KnownFolderPath(FOLDERID_PublicDocuments);
    const std::string sentinel = documents + "\\sentinel.txt";
    {
        const win32::UniqueFile file(CreateFileW(Widen(sentinel).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) FixtureFailed("cannot make " + sentinel);
    }
    const std::string bound = "C:\\sorvex-bound";
    if (!CreateDirectoryW(Widen(bound).c_str(), nullptr)) FixtureFailed("cannot make " + bound);
    StartHostProgram(Given().mount, {"--bind", UnixPathOf(Widen(documents)), UnixPathOf(Widen(bound))});
    Win32Services sys;
    if (!::e2e::poll([&] { return sys.fileExists(bound + "\\sentinel.txt"); })) FixtureFailed("the host bound nothing");

    EXPECT_EQ(sys.fullPath(bound), bound) << "Wine names the folder as spelled";
    EXPECT_EQ(sys.folderIdentity(bound), sys.folderIdentity(documents));
    EXPECT_TRUE(IsProtectedFolder(sys, bound));
    SweepReport report;
    EXPECT_FALSE(ClearFolder(sys, bound, false, {}, report));
    EXPECT_EQ(report.unsafeFolders, 1);
    EXPECT_TRUE(sys.fileExists(sentinel));
    DeleteFileW(Widen(sentinel).c_str());
}

}  // namespace

}  // namespace sorvex::e2e
