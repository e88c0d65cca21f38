// The QQ2008 cleaner on the demo installation under Wine: opened from the chooser with the folder
// from the registry's 32-bit view and the recommended ticks, run with Go and Yes, its totals
// checked against the disk measured independently, the folders each category names emptied and
// everything else kept, and the window saved with its charts.

#include "driver/text.h"
#include "disk_tally.h"
#include "sorvex_app.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string kInstall = "C:\\Program Files\\Tencent\\QQ2008";

bool Exists(const std::string& path) { return GetFileAttributesW(e2e::widen(kInstall + "\\" + path).c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(Qq2008, GoOnTheDemoInstallationEmptiesTheRecommendedCategories) {
    const std::vector<std::string> accounts = {"10001234", "287654321"};
    // Folders the recommended categories empty, and per-account ones below each account.
    const std::vector<std::string> shared = {"QQFileCache", "ad", "Cache", "QQTemp", "QRingFiles", "QQMagicFace",
                                             "MagicFace", "FlashShow", "FlashShow2", "QQUpdateQzone", "PaiPai",
                                             "PetShow"};
    const std::vector<std::string> perAccount = {"CacheFolder", "FlashScene", "QQPhoto", "HostAlertData2", "Temp"};
    // Not recommended, not named by any category, or not an account.
    const std::vector<std::string> kept = {"QQ.exe", "readme.txt", "123456", "LoginLogo\\LogoInfo.dat",
                                           "LoginLogo\\2008Spring\\LogoInfo.dat", "1234\\CacheFolder",
                                           "12345678901\\image", "12a45\\CacheFolder"};
    const std::vector<std::string> keptPerAccount = {"Msg.db", "Info.db", "CustomFaceRecv", "QQSpaceFile",
                                                     "UserHead", "image"};

    const e2e::DiskTally before = e2e::TallyFiles(kInstall);
    ASSERT_GT(before.files, 1000) << "the demo installation is missing: run the demo_data test first";

    auto app = e2e::StartSorvex();
    const e2e::Window cleaner = e2e::OpenChecklistAndCheckTicks(
        app, {"QQ2008所产生的垃圾文件", "——QQ2008垃圾文件清理", kInstall, e2e::TickedAllBut(19, {5, 11, 14, 17})});

    const e2e::MessageBoxWindow result = e2e::GoAndConfirm(app, cleaner);
    const std::string text = result.text();

    const e2e::DiskTally after = e2e::TallyFiles(kInstall);
    const std::int64_t kilobytes = before.bytes / 1024 - after.bytes / 1024;
    EXPECT_EQ(text, e2e::Qq2008ResultText(before.files - after.files, kilobytes));
    EXPECT_GT(before.files - after.files, 500);

    // Go itself stays disabled while the result box is open, and comes back once it is closed.
    const HWND go = cleaner.control("Button", "开始清理(&Go)").handle();
    EXPECT_FALSE(IsWindowEnabled(go));
    result.press(IDOK);
    EXPECT_TRUE(e2e::poll([&] { return IsWindowEnabled(go) != FALSE; }));

    // The charts' texts are their bars: the file counts and the kilobytes, before and after.
    std::vector<std::string> charts;
    for (const e2e::Control& c : cleaner.controls())
        if (e2e::sameClassName(c.className(), "SorvexChart")) charts.push_back(c.text());
    const auto bars = [](auto first, auto second) {
        return "清理前: " + std::to_string(first) + "\n清理后: " + std::to_string(second);
    };
    EXPECT_EQ(charts.size(), 3u);
    EXPECT_TRUE(std::ranges::find(charts, bars(before.files, after.files)) != charts.end());
    EXPECT_TRUE(std::ranges::find(charts, bars(before.bytes / 1024, after.bytes / 1024)) != charts.end());

    for (const std::string& folder : shared) {
        EXPECT_TRUE(Exists(folder)) << folder;
        EXPECT_EQ(e2e::TallyFiles(kInstall + "\\" + folder).files, 0) << folder;
    }
    for (const std::string& account : accounts) {
        for (const std::string& folder : perAccount) {
            EXPECT_TRUE(Exists(account + "\\" + folder)) << account << "\\" << folder;
            EXPECT_EQ(e2e::TallyFiles(kInstall + "\\" + account + "\\" + folder).files, 0) << account << "\\" << folder;
        }
        EXPECT_FALSE(Exists(account + "\\SCreen")) << account;
        for (const std::string& path : keptPerAccount) EXPECT_TRUE(Exists(account + "\\" + path)) << account << "\\" << path;
    }
    for (const std::string& path : kept) EXPECT_TRUE(Exists(path)) << path;
    // Only the two files named exactly LogoInfo.dat are left there; the near miss in letter case went.
    EXPECT_EQ(e2e::TallyFiles(kInstall + "\\LoginLogo").files, 2);
    EXPECT_FALSE(Exists("QQ.tlg"));
    EXPECT_FALSE(Exists("QQlog.txl"));

    e2e::saveScreenshot(cleaner, e2e::screenshotPath("qq2008_after_go"));
    cleaner.close();
    EXPECT_TRUE(cleaner.waitGone());
    EXPECT_TRUE(app.chooser.waitShown());
}

}  // namespace
