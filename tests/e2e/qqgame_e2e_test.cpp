// The QQ Game cleaner on the demo installation under Wine: opened from the chooser with the folder
// from the current user's registry and nothing ticked, Select all without a box, Go and Yes, its
// totals checked against the disk measured independently with the megabytes whole, every category
// folder emptied but for the names its keep list spares at any depth, Download removed, and the
// window saved with its charts.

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

const std::string kInstall = "C:\\Program Files\\腾讯游戏\\QQGAME";

std::string In(const std::string& path) { return kInstall + "\\" + path; }
bool Exists(const std::string& path) { return GetFileAttributesW(e2e::widen(In(path)).c_str()) != INVALID_FILE_ATTRIBUTES; }
std::int32_t FilesIn(const std::string& folder) { return e2e::TallyFiles(In(folder)).files; }

// The files below a folder as the platform lists them, relative to it: names in their own letter
// case, which a lookup by name under Wine's case-insensitive rules would not tell apart.
std::vector<std::string> Listed(const std::string& folder) {
    std::vector<std::string> files;
    e2e::ForEachFile(In(folder), [&](const std::string& path, std::int64_t) {
        files.push_back(path.substr(In(folder).size() + 1));
    });
    return files;
}

TEST(QqGame, SelectAllAndGoOnTheDemoInstallationEmptiesEveryCategoryButItsKeptNames) {
    const e2e::DiskTally before = e2e::TallyFiles(kInstall);
    ASSERT_GT(before.files, 300) << "the demo installation is missing: run the demo_data test first";

    auto app = e2e::StartSorvex();
    const e2e::Window cleaner = e2e::OpenChecklistAndCheckTicks(
        app, {"QQ游戏所产生的垃圾文件", "——QQ游戏垃圾文件清理", kInstall, std::vector<bool>(4, false)});
    const e2e::ListBox checklist(cleaner.controlOfClass("ListBox", 0));
    cleaner.control("Button", "全选(&A)").click();
    EXPECT_TRUE(e2e::poll([&] {
        for (int i = 0; i < 4; ++i)
            if (checklist.itemData(i) == 0) return false;
        return true;
    }));
    EXPECT_FALSE(e2e::findMessageBox(app.process.id()).has_value());  // Select all warns of nothing here

    const e2e::MessageBoxWindow result = e2e::GoAndConfirm(app, cleaner);
    const std::string text = result.text();

    const e2e::DiskTally after = e2e::TallyFiles(kInstall);
    const std::int64_t kilobytes = before.bytes / 1024 - after.bytes / 1024;
    EXPECT_EQ(text, "一共删除了 " + std::to_string(before.files - after.files) + " 个文件。\r\n一共释放了 " +
                        std::to_string(kilobytes) + "KB 大小的空间、\r\n合计释放了 " + std::to_string(kilobytes / 1024) +
                        "MB 大小的空间。");
    EXPECT_GT(kilobytes, 1024);  // the installers alone are megabytes
    result.press(IDOK);

    // The QQ Show folder keeps its twelve named pictures, one of them a level down, and its two
    // kept folders whole; the near miss in letter case and the pictures around them went.
    const std::vector<std::string> keptShow = {"BLUE14.mif", "护.mif", "双.mif", "10006_1.mif",
                                               "300003470_3.mif", "10016\\10016_1.mif"};
    const std::vector<std::string> show = Listed("GameShow\\item");
    const auto listed = [&](const std::string& name) { return std::ranges::find(show, name) != show.end(); };
    for (const std::string& name : keptShow) EXPECT_TRUE(listed(name)) << name;
    EXPECT_FALSE(listed("blue14.mif"));
    EXPECT_FALSE(listed("female.gif"));
    EXPECT_EQ(FilesIn("GameShow\\item\\Default"), 12);
    EXPECT_EQ(FilesIn("GameShow\\item\\声音"), 8);
    EXPECT_EQ(FilesIn("GameShow\\item\\10016"), 1);
    EXPECT_EQ(show.size(), 12u + 1 + 12 + 8);

    EXPECT_FALSE(Exists("Download"));
    EXPECT_TRUE(Exists("config\\Log"));
    EXPECT_EQ(FilesIn("config\\Log"), 0);

    // The scripts keep their named sources and compiled forms; the templates only as sources.
    EXPECT_EQ(FilesIn("GameShow\\script\\user"), 10);
    EXPECT_EQ(FilesIn("GameShow\\script\\item"), 9);
    EXPECT_TRUE(Exists("GameShow\\script\\item\\browtemplate.py"));
    EXPECT_FALSE(Exists("GameShow\\script\\item\\browtemplate.pyc"));
    EXPECT_EQ(FilesIn("Res\\GAShow"), 2);
    EXPECT_TRUE(Exists("Res\\GAShow\\female.gif"));
    EXPECT_TRUE(Exists("Res\\GAShow\\male.gif"));

    // Nothing else went: the lobby, its settings, a script beside the category folders, a picture
    // beside GAShow.
    const std::vector<std::string> untouched = {"QQGame.exe", "config\\QQGame.ini", "GameShow\\script\\main.py",
                                                "Res\\Lobby\\background.bmp"};
    for (const std::string& path : untouched) EXPECT_TRUE(Exists(path)) << path;
    EXPECT_EQ(static_cast<std::size_t>(after.files), show.size() + 10 + 9 + 2 + untouched.size());

    e2e::saveScreenshot(cleaner, e2e::screenshotPath("qqgame_after_go"));
    cleaner.close();
    EXPECT_TRUE(cleaner.waitGone());
    EXPECT_TRUE(app.chooser.waitShown());
}

}  // namespace
