// QQLive's cache window in the real program under Wine, on the demo data: opened from the chooser,
// which stays on screen, its memo read, a cleaning run answered box by box, and its figures
// checked against the disk, once with a read-only file that refuses deletion and once without.

#include "driver/text.h"
#include "disk_tally.h"
#include "sorvex_app.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Where the demo data puts QQLive.
const std::string kExe = "C:\\Program Files\\Tencent\\QQLive\\QQlive.exe";
const std::string kCache = "C:\\QQLiveCache";
const std::string kLimit = "2048";

const std::string kButton = "QQLive所产生的缓存文件";
const std::string kTitleSuffix = "——QQLive缓存文件清理";
const std::string kAnalyseCaption = "分析并清理掉缓存文件(&F)";
const std::string kCloseCaption = "关闭(&C)";
const std::string kCloseFirst = "清理前请先关闭QQlive！";
const std::string kCloseFirstCaption = "注意";

std::string Environment(const wchar_t* name) {
    std::wstring value(32768, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
    return e2e::narrow(value);
}

Lines Split(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Lines Analysis() {
    const std::string ini = Environment(L"APPDATA") + "\\Tencent\\QQLive\\user.ini";
    return {"检测到QQLive主程序所在路径：" + kExe, "", "QQlive配置文件所在路径：" + ini, "", "===============读取配置文件=============", "QQlive缓存文件所在位置：" + kCache,
            "QQlive缓存文件大小限制：" + kLimit + "MB", "===============启动分析完成============="};
}

Lines Figures(bool before, const e2e::DiskTally& t) {
    const std::int64_t kilobytes = t.bytes / 1024;
    if (before) {
        return {"", "清理前缓存文件数量：" + std::to_string(t.files) + "个", "",
                "清理前缓存文件实际占用空间（Byte）：" + std::to_string(t.bytes), "清理前缓存文件实际占用空间（KB）：" + std::to_string(kilobytes),
                "清理前缓存文件实际占用空间（MB）：" + std::to_string(kilobytes / 1024)};
    }
    return {"", "清理后缓存文件数量：" + std::to_string(t.files) + "个", "",
            "清理后缓存文件实际占用空间（Byte）：" + std::to_string(t.bytes), "清理后缓存文件实际占用空间（KB）：" + std::to_string(kilobytes),
            "清理后缓存文件实际占用空间（MB）：" + std::to_string(kilobytes / 1024)};
}

Lines CleaningRun(const e2e::DiskTally& before, const e2e::DiskTally& after) {
    return Analysis() + Lines{"", "进入清理过程，请稍等..."} + Figures(true, before) + Lines{"", "清理中...", "清理完毕，报告结果..."} +
           Figures(false, after);
}

void AnswerCloseFirst(DWORD process) {
    const e2e::MessageBoxWindow box = e2e::waitForMessageBox(process);
    EXPECT_EQ(box.caption(), kCloseFirstCaption);
    EXPECT_EQ(box.text(), kCloseFirst);
    box.press(IDOK);
}

TEST(QqLiveWindow, OpensOverTheChooserAndEmptiesTheCacheWithFiguresThatMatchTheDisk) {
    const e2e::DiskTally laid = e2e::TallyFiles(kCache);
    ASSERT_GT(laid.files, 0) << "the demo data's cache is missing";
    // The last file the platform's listing reaches: a sweep that stops there has deleted nearly
    // everything before it.
    std::string held;
    e2e::ForEachFile(kCache, [&](const std::string& path, std::int64_t) { held = path; });
    ASSERT_TRUE(SetFileAttributesW(e2e::widen(held).c_str(), FILE_ATTRIBUTE_READONLY)) << held;

    auto app = e2e::StartSorvex();
    const e2e::Window& chooser = app.chooser;
    const DWORD process = app.process.id();
    chooser.control("Button", kButton).click();

    // The first analysis runs before the window shows, so its box comes first.
    AnswerCloseFirst(process);
    const e2e::Window window = e2e::waitForWindow(e2e::kAppTitle + kTitleSuffix, process);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_FALSE(chooser.isEnabled());
    const e2e::Control memo = window.controlOfClass("Edit", 0);
    ASSERT_TRUE(e2e::poll([&] { return Split(memo.text()) == Analysis(); })) << memo.text();
    e2e::saveScreenshot(window, e2e::screenshotPath("qqlive_analysis"));

    // A read-only file refuses deletion and stops the sweep: the after figures are what is left.
    window.control("Button", kAnalyseCaption).click();
    AnswerCloseFirst(process);
    // The memo says one file could not be deleted, below the figures.
    const Lines refused = {"有 1 个文件或文件夹无法删除（正在使用或只读）。"};
    const std::size_t runLines = CleaningRun({}, {}).size();
    // The box came up after the memo was cleared, so a full memo is this run's.
    ASSERT_TRUE(e2e::poll([&] { return Split(memo.text()).size() == runLines + refused.size(); })) << memo.text();
    const e2e::DiskTally left = e2e::TallyFiles(kCache);
    EXPECT_GT(left.files, 0);
    EXPECT_LT(left.files, laid.files);
    EXPECT_EQ(GetFileAttributesW(e2e::widen(held).c_str()) & FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Split(memo.text()), CleaningRun(laid, left) + refused);
    e2e::saveScreenshot(window, e2e::screenshotPath("qqlive_read_only_file"));

    // Without the attribute the next run empties the folder and keeps the folder itself.
    ASSERT_TRUE(SetFileAttributesW(e2e::widen(held).c_str(), FILE_ATTRIBUTE_NORMAL));
    window.control("Button", kAnalyseCaption).click();
    AnswerCloseFirst(process);
    ASSERT_TRUE(e2e::poll([&] { return Split(memo.text()).size() == runLines; })) << memo.text();
    EXPECT_EQ(Split(memo.text()), CleaningRun(left, {}));
    const DWORD cache = GetFileAttributesW(e2e::widen(kCache).c_str());
    EXPECT_NE(cache, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(cache & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(e2e::TallyFiles(kCache).files, 0);
    e2e::saveScreenshot(window, e2e::screenshotPath("qqlive_after_run"));

    window.control("Button", kCloseCaption).click();
    EXPECT_TRUE(window.waitGone());
    EXPECT_TRUE(e2e::poll([&] { return chooser.isEnabled(); }));
    app.process.end();
}

}  // namespace
