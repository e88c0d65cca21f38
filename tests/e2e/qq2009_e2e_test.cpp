// The QQ2009 cleaner on the demo machine under Wine: opened from the chooser with the folder from
// the registry's 32-bit view and the recommended ticks, run with Go and Yes on the user-data folder
// UserDataInfo.ini names, its totals checked against the three measured folders read on their own
// (QQ Music's cache, swept too, lies outside them), each recommended category emptied, the
// login-logo pictures going but LoginLogo.dat, and the window saved with its charts.

#include "driver/text.h"
#include "disk_tally.h"
#include "sorvex_app.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kInstall = "C:\\Program Files\\Tencent\\QQ2009";
const std::string kUserData = "C:\\Tencent Files";
const std::string kMusicCache = "C:\\Program Files\\Tencent\\QQMusic\\MusicCache";
const std::vector<std::string> kAccounts = {"10001234", "287654321"};

std::string AppData() {
    std::wstring value(32767, L'\0');
    value.resize(GetEnvironmentVariableW(L"APPDATA", value.data(), static_cast<DWORD>(value.size())));
    return e2e::narrow(value);
}

bool Exists(const std::string& path) { return GetFileAttributesW(e2e::widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }
std::int32_t FilesIn(const std::string& folder) { return e2e::TallyFiles(folder).files; }

// The three measured folders: their files, and their kilobytes each truncated before they are added.
struct Measure {
    std::int32_t files = 0;
    std::int64_t kilobytes = 0;
};
Measure MeasureScope(const std::vector<std::string>& scope) {
    Measure m;
    for (const std::string& folder : scope) {
        const e2e::DiskTally tally = e2e::TallyFiles(folder);
        m.files += tally.files;
        m.kilobytes += tally.bytes / 1024;
    }
    return m;
}

TEST(Qq2009, GoOnTheDemoMachineEmptiesTheRecommendedCategories) {
    const std::string tencent = AppData() + "\\Tencent";
    ASSERT_GT(tencent.size(), 8u);
    const std::vector<std::string> scope = {kInstall, tencent, kUserData};
    const std::string misc = kUserData + "\\All Users\\QQ\\Misc";
    // What the recommended categories empty.
    std::vector<std::string> emptied = {tencent + "\\QQ\\Misc\\com.tencent.advertisement",
                                        misc + "\\com.tencent.qqshow",
                                        tencent + "\\Logs",
                                        misc + "\\com.tencent.winks\\Winks",
                                        tencent + "\\QQ\\Temp\\Setup",
                                        tencent + "\\DeskUpdate\\Update",
                                        tencent + "\\QQ\\AuTemp",
                                        kMusicCache,
                                        misc + "\\com.tencent.qqpet",
                                        misc + "\\com.tencent.qqring"};
    for (const std::string& account : kAccounts) emptied.push_back(tencent + "\\Users\\" + account + "\\QQ\\WinTemp");
    // Not recommended, named by no category, or not an account.
    std::vector<std::string> kept = {kInstall + "\\Bin\\QQ.exe", tencent + "\\QQ\\Misc\\Config.ini",
                                     kUserData + "\\1234\\Image", kUserData + "\\12345678901\\Image",
                                     kUserData + "\\12a45\\Image"};
    for (const std::string& account : kAccounts) {
        kept.push_back(kUserData + "\\" + account + "\\Msg2.0.db");
        kept.push_back(tencent + "\\Users\\" + account + "\\QQ\\Registry.db");
    }
    const std::int32_t wireless = FilesIn(misc + "\\com.tencent.wireless");
    std::vector<std::int32_t> images;
    for (const std::string& account : kAccounts) images.push_back(FilesIn(kUserData + "\\" + account + "\\Image"));

    const Measure before = MeasureScope(scope);
    ASSERT_GT(FilesIn(kMusicCache), 0) << "the demo machine is missing: run the demo_data test first";
    ASSERT_GT(wireless, 0);

    auto app = e2e::StartSorvex();
    const e2e::Window cleaner = e2e::OpenChecklistAndCheckTicks(
        app, {"QQ2009所产生的垃圾文件", "——QQ2009垃圾文件清理", kInstall, e2e::TickedAllBut(12, {1, 5})});

    const e2e::MessageBoxWindow result = e2e::GoAndConfirm(app, cleaner);
    const std::string text = result.text();

    const Measure after = MeasureScope(scope);
    const std::int64_t kilobytes = before.kilobytes - after.kilobytes;
    const std::string kilobyteLines = "一共删除了 " + std::to_string(before.files - after.files) + " 个文件。" +
                                      "\r\n" + "一共释放了 " + std::to_string(kilobytes) + "KB 大小的空间、" + "\r\n" +
                                      "合计释放了 ";
    ASSERT_TRUE(text.starts_with(kilobyteLines)) << text;
    const std::string megabyteLine = text.substr(kilobyteLines.size());
    const std::string unit = "MB 大小的空间。";
    ASSERT_TRUE(megabyteLine.ends_with(unit)) << text;
    // Hundredths of a megabyte: the figure is within half a hundredth of the exact one.
    const double megabytes = std::strtod(megabyteLine.substr(0, megabyteLine.size() - unit.size()).c_str(), nullptr);
    EXPECT_LE(std::abs(megabytes - static_cast<double>(kilobytes) / 1024), 0.005) << text;
    EXPECT_GT(before.files - after.files, 300);
    result.press(IDOK);

    // The charts' texts are their bars: the file counts and the kilobytes, before and after.
    std::vector<std::string> charts;
    for (const e2e::Control& c : cleaner.controls())
        if (e2e::sameClassName(c.className(), "SorvexChart")) charts.push_back(c.text());
    const auto bars = [](auto first, auto second) {
        return std::string("清理前") + ": " + std::to_string(first) + "\n" + "清理后" + ": " +
               std::to_string(second);
    };
    EXPECT_EQ(charts.size(), 3u);
    EXPECT_TRUE(std::ranges::find(charts, bars(before.files, after.files)) != charts.end());
    EXPECT_TRUE(std::ranges::find(charts, bars(before.kilobytes, after.kilobytes)) != charts.end());

    for (const std::string& folder : emptied) {
        EXPECT_TRUE(Exists(folder)) << folder;
        EXPECT_EQ(FilesIn(folder), 0) << folder;
    }
    EXPECT_FALSE(Exists(tencent + "\\DeskUpdate\\Update\\QQ2009SP2"));
    // The login-logo folder keeps only the files named exactly LoginLogo.dat, one a level down.
    const std::string loginLogo = tencent + "\\QQ\\Temp\\LoginLogo";
    std::vector<std::string> logos;
    e2e::ForEachFile(loginLogo, [&](const std::string& path, std::int64_t) {
        logos.push_back(path.substr(loginLogo.size() + 1));
    });
    std::ranges::sort(logos);
    EXPECT_EQ(logos, (std::vector<std::string>{"2009\\LoginLogo.dat", "LoginLogo.dat"}));
    for (const std::string& path : kept) EXPECT_TRUE(Exists(path)) << path;
    EXPECT_EQ(FilesIn(misc + "\\com.tencent.wireless"), wireless);
    for (std::size_t i = 0; i < kAccounts.size(); ++i)
        EXPECT_EQ(FilesIn(kUserData + "\\" + kAccounts[i] + "\\Image"), images[i]) << kAccounts[i];

    e2e::saveScreenshot(cleaner, e2e::screenshotPath("qq2009_after_go"));
    cleaner.close();
    EXPECT_TRUE(cleaner.waitGone());
    EXPECT_TRUE(app.chooser.waitShown());
}

}  // namespace
