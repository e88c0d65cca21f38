// What only the QQ2008 cleaner does, on an installation laid out on the test disk: the order its
// sweep goes in, ticks changed during a run, account folders that are links, and its megabytes in
// hundredths. What it shares with the other checklist products is in checklist_products_test.cpp.

#include "app/ChooserWindow.h"
#include "cleaners/Qq2008Cleaner.h"
#include "fakes/TestServices.h"
#include "qq2008_installation.h"
#include "window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sorvex {
namespace {

using namespace test::qq2008;

const std::vector<int> kSweepOrder = {0, 1, 2, 3, 9, 10, 6, 11, 12, 4, 5, 13, 14, 15, 7, 16, 8, 17, 18};

using Qq2008Test = test::WindowTest;

// One installation for the whole test.
class Qq2008WindowTest : public Qq2008Test {
protected:
    test::TestServices sys;
};

TEST_F(Qq2008WindowTest, TheSweepGoesInItsFixedOrderAndFinishesOneAccountBeforeTheNext) {
    Register(sys, kInstall);
    LayOut(sys, kInstall);
    Qq2008Cleaner w(sys, app);
    w.show();
    w.selectAllButton.click();
    w.goButton.click();

    std::vector<int> order;
    std::vector<std::pair<std::string, std::string>> screenshots;  // category 13: account, folder
    for (const std::string& path : sys.removed()) {
        const std::optional<int> category = CategoryOf(path.substr(kInstall.size() + 1));
        ASSERT_TRUE(category) << path;
        if (order.empty() || order.back() != *category) order.push_back(*category);
        if (*category != 13) continue;
        const std::string relative = path.substr(kInstall.size() + 1);
        const std::string account = relative.substr(0, relative.find('\\'));
        const std::string rest = relative.substr(account.size() + 1);
        const std::string folder = rest.substr(0, rest.find('\\'));
        if (screenshots.empty() || screenshots.back() != std::pair(account, folder))
            screenshots.emplace_back(account, folder);
    }
    EXPECT_EQ(order, kSweepOrder);
    ASSERT_EQ(screenshots.size(), 4u);
    EXPECT_EQ(screenshots[0], std::pair(screenshots[0].first, std::string("Temp")));
    EXPECT_EQ(screenshots[1], std::pair(screenshots[0].first, std::string("SCreen")));
    EXPECT_EQ(screenshots[2], std::pair(screenshots[2].first, std::string("Temp")));
    EXPECT_EQ(screenshots[3], std::pair(screenshots[2].first, std::string("SCreen")));
    EXPECT_NE(screenshots[0].first, screenshots[2].first);
}

TEST_F(Qq2008WindowTest, ATickRemovedDuringTheRunSkipsTheCategoriesNotYetReached) {
    Register(sys, kInstall);
    LayOut(sys, kInstall);
    Qq2008Cleaner w(sys, app);
    w.show();
    bool pressed = false;
    sys.onPump = [&] {
        const auto& removed = sys.removed();
        if (!pressed && std::ranges::any_of(removed, [](const auto& p) { return p.find("\\QQMagicFace\\") != p.npos; })) {
            pressed = true;
            w.selectNoneButton.click();  // stays usable while the run goes on
        }
    };
    w.goButton.click();

    ASSERT_TRUE(pressed);
    for (int i = 0; i < w.categoryList.count(); ++i) EXPECT_FALSE(w.categoryList.checked(i)) << i;
    // Reached before the press, or under way when it came.
    for (const char* gone : {"QQFileCache\\junk.dat", "QRingFiles\\junk.dat", "MagicFace\\junk.dat"})
        EXPECT_FALSE(sys.exists(kInstall + "\\" + gone)) << gone;
    // Later in the sweep, whatever their place in the list.
    for (const char* kept : {"FlashShow\\junk.dat", "12345\\FlashScene\\junk.dat", "12345\\HostAlertData2\\junk.dat",
                             "LoginLogo\\junk.dat", "QQ.tlg"})
        EXPECT_TRUE(sys.exists(kInstall + "\\" + kept)) << kept;
}

// An account folder that is a link is no account: what it points at keeps every file.
TEST_F(Qq2008Test, AnAccountFolderThatIsALinkIsNotSwept) {
    test::TestServices sys;
    Register(sys, kInstall);
    sys.makeFile(kInstall + "\\QQ.exe");
    sys.makeFile(kInstall + "\\12345\\CacheFolder\\junk.dat");
    sys.makeFile("D:\\Elsewhere\\CacheFolder\\photo.jpg", "sentinel");
    sys.makeFolderLink(kInstall + "\\67890", "D:\\Elsewhere");
    Qq2008Cleaner w(sys, app);
    w.show();
    w.selectNoneButton.click();
    w.categoryList.setChecked(0, true);
    w.goButton.click();
    EXPECT_FALSE(sys.exists(kInstall + "\\12345\\CacheFolder\\junk.dat"));
    EXPECT_EQ(sys.readFile("D:\\Elsewhere\\CacheFolder\\photo.jpg"), "sentinel");
    EXPECT_EQ(sys.messages().back().text, ResultText(1, 0, "0"));
}

TEST_F(Qq2008WindowTest, ARunReportsMegabytesInHundredths) {
    Register(sys, kInstall);
    LayOut(sys, kInstall);
    sys.makeSparseFile(kInstall + "\\1234567890\\CacheFolder\\big.dat", 1500 * 1024);
    Qq2008Cleaner w(sys, app);
    w.show();
    w.selectNoneButton.click();
    w.categoryList.setChecked(0, true);
    w.goButton.click();

    // QQFileCache's two files and three in each account's CacheFolder, the large one among them.
    EXPECT_EQ(sys.messages().back().text, ResultText(7, 1500, "1.46"));
    EXPECT_EQ(w.megabyteChart.bars().size(), 2u);
}

}  // namespace
}  // namespace sorvex
