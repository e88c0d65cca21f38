// The preview of the three checklist windows on the demo machine under Wine: with every category
// ticked, 预览 opens a modal window whose real list views (read through the program's own
// memory) list each ticked category with its files and size and a total, and every file that
// would go with its size, and how many lie outside the folders the result box measures; a click
// on the size header sorts the largest first; nothing is deleted while it is open; and once it is
// closed, Go deletes exactly the files it listed, nothing more, and the result box counts all but
// those outside.

#include "driver/text.h"
#include "disk_tally.h"
#include "sorvex_app.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

std::string AppData() {
    std::wstring value(32767, L'\0');
    value.resize(GetEnvironmentVariableW(L"APPDATA", value.data(), static_cast<DWORD>(value.size())));
    return e2e::narrow(value);
}

std::string FoldedAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// A path as the root folder it lies in spells it, followed by its own names exactly: the program
// names a folder as the platform resolves it, whose letter case may differ from the test's, while
// the demo's near-miss names ("logoinfo.dat" beside the kept "LogoInfo.dat") differ in case alone.
std::string Keyed(const std::string& path, const std::vector<std::string>& roots) {
    for (const std::string& root : roots)
        if (path.size() > root.size() && path[root.size()] == '\\' &&
            FoldedAscii(path.substr(0, root.size())) == FoldedAscii(root))
            return root + path.substr(root.size());
    return path;
}

// Every file below the folders a product sweeps, with its size.
std::map<std::string, std::int64_t> FilesBelow(const std::vector<std::string>& roots) {
    std::map<std::string, std::int64_t> files;
    for (const std::string& root : roots)
        e2e::ForEachFile(root, [&](const std::string& path, std::int64_t size) { files[path] = size; });
    return files;
}

// Kilobytes rounded up, as the lists show a size.
std::string SizeText(std::int64_t bytes) { return std::to_string(bytes / 1024 + (bytes % 1024 != 0)) + " KB"; }

std::int64_t Kilobytes(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

struct Product {
    const char* name;  // of its screenshot
    const char* button;
    const char* titleSuffix;
    bool warnsOnSelectAll;
    std::vector<std::string> roots;
};

void PreviewThenGo(const Product& product) {
    const std::map<std::string, std::int64_t> before = FilesBelow(product.roots);
    ASSERT_GT(before.size(), 100u) << "the demo machine is missing: run the demo_data test first";

    auto app = e2e::StartSorvex();
    const e2e::Window cleaner = e2e::OpenChecklistWindow(app, product.button, product.titleSuffix);
    cleaner.control("Button", "全选(&A)").click();
    if (product.warnsOnSelectAll) e2e::waitForMessageBox(app.process.id()).press(IDOK);
    const e2e::ListBox checklist(cleaner.controlOfClass("ListBox", 0));
    ASSERT_TRUE(e2e::poll([&] {
        const std::vector<bool> ticks = e2e::TicksOf(checklist);
        return std::all_of(ticks.begin(), ticks.end(), [](bool t) { return t; });
    }));

    cleaner.control("Button", "预览(&P)").click();
    const std::string title = std::string(e2e::kAppTitle) + product.titleSuffix + "——清理预览";
    const e2e::Window preview = e2e::waitForWindow(title, app.process.id(), std::chrono::seconds(60));
    EXPECT_FALSE(cleaner.isEnabled()) << "the preview is modal";
    const e2e::ListView categories(preview.controlOfClass("SysListView32", 0));
    const e2e::ListView files(preview.controlOfClass("SysListView32", 1));
    ASSERT_EQ(files.columnCount(), 3);
    EXPECT_EQ(files.header(0), "文件");
    EXPECT_EQ(files.header(1), "大小");
    EXPECT_EQ(files.header(2), "类别");
    EXPECT_EQ(categories.header(0), "类别");

    // Every file listed lies on the disk with the size shown, once.
    const std::vector<std::vector<std::string>> rows = files.rows();
    ASSERT_GT(rows.size(), 100u);
    std::set<std::string> listed;
    std::map<std::string, int> perCategory;
    std::int64_t bytes = 0;
    for (const std::vector<std::string>& row : rows) {
        const auto found = before.find(Keyed(row[0], product.roots));
        ASSERT_NE(found, before.end()) << row[0];
        EXPECT_EQ(row[1], SizeText(found->second)) << row[0];
        EXPECT_TRUE(listed.insert(found->first).second) << "listed twice: " << row[0];
        ++perCategory[row[2]];
        bytes += found->second;
    }
    // Each ticked category once, with the count of its files; then the total line.
    const std::vector<std::vector<std::string>> summary = categories.rows();
    EXPECT_EQ(summary.size(), static_cast<std::size_t>(checklist.itemCount()));
    for (const std::vector<std::string>& row : summary) {
        const int count = perCategory.contains(row[0]) ? perCategory[row[0]] : 0;
        EXPECT_EQ(row[1], std::to_string(count)) << row[0];
    }
    // The total, and how many of the files lie outside the folders the result box measures.
    const std::string total = "合计：将删除 " + std::to_string(rows.size()) + " 个文件，共 " + SizeText(bytes) + "。";
    const std::string outsideText = "个文件不在清理结果统计的文件夹内，不计入清理结果。";
    std::optional<std::string> shown;
    for (const e2e::Control& c : preview.controls())
        if (c.className() == "Static" && c.text().starts_with(total)) shown = c.text();
    ASSERT_TRUE(shown.has_value()) << total;
    long long outside = 0;
    if (*shown != total) {
        ASSERT_TRUE(shown->starts_with(total + "其中 ") && shown->ends_with(" " + outsideText)) << *shown;
        outside = std::strtoll(shown->c_str() + total.size() + std::string("其中 ").size(), nullptr, 10);
        EXPECT_GT(outside, 0) << *shown;
    }

    // The size header sorts the largest first.
    files.clickHeader(1);
    EXPECT_TRUE(e2e::poll([&] {
        std::vector<std::int64_t> sizes;
        for (int row = 0; row < files.rowCount(); ++row) sizes.push_back(Kilobytes(files.cell(row, 1)));
        return std::is_sorted(sizes.rbegin(), sizes.rend()) && sizes.front() > sizes.back();
    }));
    e2e::saveScreenshot(preview, e2e::screenshotPath(std::string("preview_") + product.name));

    preview.control("Button", "关闭(&C)").click();
    ASSERT_TRUE(preview.waitGone());
    EXPECT_EQ(FilesBelow(product.roots), before) << "the preview deleted something";

    // The result box counts what its folders lost: the files outside them are the difference.
    const e2e::MessageBoxWindow result = e2e::GoAndConfirm(app, cleaner);
    const std::string counted = "一共删除了 " + std::to_string(static_cast<long long>(rows.size()) - outside) + " 个文件。";
    EXPECT_TRUE(result.text().starts_with(counted)) << result.text() << " / " << *shown;
    result.press(IDOK);
    std::set<std::string> gone;
    const std::map<std::string, std::int64_t> after = FilesBelow(product.roots);
    for (const auto& [path, size] : before)
        if (!after.contains(path)) gone.insert(path);
    std::vector<std::string> goneUnlisted;
    std::vector<std::string> listedLeft;
    std::ranges::set_difference(gone, listed, std::back_inserter(goneUnlisted));
    std::ranges::set_difference(listed, gone, std::back_inserter(listedLeft));
    EXPECT_TRUE(goneUnlisted.empty()) << ::testing::PrintToString(goneUnlisted);
    EXPECT_TRUE(listedLeft.empty()) << ::testing::PrintToString(listedLeft);
    cleaner.close();
    EXPECT_TRUE(cleaner.waitGone());
}

TEST(Preview, Qq2008ListsWhatGoGoesOnToDelete) {
    PreviewThenGo({"qq2008", "QQ2008所产生的垃圾文件", "——QQ2008垃圾文件清理", true, {"C:\\Program Files\\Tencent\\QQ2008"}});
}

TEST(Preview, Qq2009ListsWhatGoGoesOnToDelete) {
    const std::string appData = AppData();
    ASSERT_GT(appData.size(), 3u);
    PreviewThenGo({"qq2009", "QQ2009所产生的垃圾文件", "——QQ2009垃圾文件清理", true,
                   {"C:\\Program Files\\Tencent\\QQ2009", appData + "\\Tencent", "C:\\Tencent Files",
                    "C:\\Program Files\\Tencent\\QQMusic\\MusicCache"}});
}

TEST(Preview, QqGameListsWhatGoGoesOnToDelete) {
    PreviewThenGo({"qqgame", "QQ游戏所产生的垃圾文件", "——QQ游戏垃圾文件清理", false, {"C:\\Program Files\\腾讯游戏\\QQGAME"}});
}

}  // namespace
