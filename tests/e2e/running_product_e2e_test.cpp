// Never sweeping a running product, under Wine on the demo installations: a stand-in program of
// the product's name started from its installation folder makes the window ask to close it;
// Cancel leaves every file and the window usable, Retry while it still runs asks again, and Retry
// once it has ended sweeps.

#include "driver/text.h"
#include "disk_tally.h"
#include "sorvex_app.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>

namespace {

std::string Environment(const wchar_t* name) {
    std::wstring value(32768, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
    return e2e::narrow(value);
}

// Where the demo data lays the four products' files.
sorvex::test::TreeDigest DemoFiles() {
    return e2e::DigestFiles({"C:\\Program Files\\Tencent", "C:\\Program Files\\腾讯游戏", "C:\\Tencent Files",
                             "C:\\QQLiveCache", Environment(L"APPDATA") + "\\Tencent"});
}

const std::string kRunningCaption = "提示";
const std::string kLiveCloseFirst = "清理前请先关闭QQlive！";

std::string RunningText(const std::string& product) {
    return "检测到" + product + "正在运行，清理前请先关闭" + product +
           "！\r\n关闭后请点击“重试”继续清理，点击“取消”放弃本次清理。";
}

void AnswerLiveCloseFirst(const e2e::RunningSorvex& app) {
    const e2e::MessageBoxWindow box = e2e::waitForMessageBox(app.process.id());
    EXPECT_EQ(box.text(), kLiveCloseFirst);
    box.press(IDOK);
}

struct Product {
    const char* name;
    std::string productName;  // as the question names it
    std::string program;      // the program file in the demo installation
    std::string junkFolder;   // a category folder the window's own ticks empty
    std::function<e2e::Window(const e2e::RunningSorvex&)> open;
    // Starts a run up to the point where the question comes, or the sweep when it does not.
    std::function<void(const e2e::RunningSorvex&, const e2e::Window&)> start;
    // Waits until the run has ended and the window is usable again.
    std::function<void(const e2e::RunningSorvex&, const e2e::Window&)> finish;
    // The window is idle after a Cancel, and says so where it says things.
    std::function<bool(const e2e::Window&)> cancelled;
};

void PrintTo(const Product& product, std::ostream* out) { *out << product.name; }

const std::string kGoCaption = "开始清理(&Go)";
const std::string kAnalyseCaption = "分析并清理掉缓存文件(&F)";

std::function<e2e::Window(const e2e::RunningSorvex&)> Checklist(std::string button, std::string suffix) {
    return [=](const e2e::RunningSorvex& app) { return e2e::OpenChecklistWindow(app, button, suffix); };
}

void PressGoAndConfirm(const e2e::RunningSorvex& app, const e2e::Window& cleaner) {
    cleaner.control("Button", "推荐(&G)").click();  // QQ Game's window opens with nothing ticked
    e2e::PressGoAndConfirm(app, cleaner);
}

void AcceptResult(const e2e::RunningSorvex& app, const e2e::Window& cleaner) {
    e2e::WaitForResult(app).press(IDOK);
    EXPECT_TRUE(e2e::poll([&] { return cleaner.control("Button", kGoCaption).isEnabled(); }));
}

bool GoUsable(const e2e::Window& cleaner) {
    return e2e::poll([&] { return cleaner.control("Button", kGoCaption).isEnabled(); });
}

std::string LastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of("\r\n");
    if (end == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
}

const Product kProducts[] = {
    {"Qq2008", "QQ2008", "C:\\Program Files\\Tencent\\QQ2008\\QQ.exe", "C:\\Program Files\\Tencent\\QQ2008\\QQFileCache",
     Checklist("QQ2008所产生的垃圾文件", "——QQ2008垃圾文件清理"), PressGoAndConfirm, AcceptResult, GoUsable},
    {"Qq2009", "QQ2009", "C:\\Program Files\\Tencent\\QQ2009\\Bin\\QQ.exe", "",
     Checklist("QQ2009所产生的垃圾文件", "——QQ2009垃圾文件清理"), PressGoAndConfirm, AcceptResult, GoUsable},
    {"QqGame", "QQ游戏大厅", "C:\\Program Files\\腾讯游戏\\QQGAME\\QQGame.exe", "C:\\Program Files\\腾讯游戏\\QQGAME\\config\\Log",
     Checklist("QQ游戏所产生的垃圾文件", "——QQ游戏垃圾文件清理"), PressGoAndConfirm, AcceptResult, GoUsable},
    {"QqLive", "QQlive", "C:\\Program Files\\Tencent\\QQLive\\QQlive.exe", "C:\\QQLiveCache",
     [](const e2e::RunningSorvex& app) {
         app.chooser.control("Button", "QQLive所产生的缓存文件").click();
         AnswerLiveCloseFirst(app);  // the first analysis runs before the window shows
         return e2e::waitForWindow(e2e::kAppTitle + std::string("——QQLive缓存文件清理"), app.process.id());
     },
     [](const e2e::RunningSorvex& app, const e2e::Window& window) {
         window.control("Button", kAnalyseCaption).click();
         AnswerLiveCloseFirst(app);
     },
     [](const e2e::RunningSorvex&, const e2e::Window& window) {
         const e2e::Control memo = window.controlOfClass("Edit", 0);
         EXPECT_TRUE(e2e::poll([&] { return memo.text().find("清理后缓存文件数量：") != std::string::npos; })) << memo.text();
     },
     [](const e2e::Window& window) {
         const e2e::Control memo = window.controlOfClass("Edit", 0);
         return e2e::poll([&] { return LastLine(memo.text()) == "QQlive仍在运行，已取消本次清理。"; }) &&
                window.control("Button", kAnalyseCaption).isEnabled();
     }},
};

// The question while the product runs; checked and returned still open.
e2e::MessageBoxWindow WaitForQuestion(const e2e::RunningSorvex& app, const Product& p) {
    const e2e::MessageBoxWindow question = e2e::waitForMessageBox(app.process.id());
    EXPECT_EQ(question.caption(), kRunningCaption);
    EXPECT_EQ(question.text(), RunningText(p.productName));
    EXPECT_TRUE(question.hasButton(IDRETRY));
    EXPECT_TRUE(question.hasButton(IDCANCEL));
    return question;
}

class RunningProduct : public ::testing::TestWithParam<Product> {};

TEST_P(RunningProduct, AsksToCloseItAndSweepsOnlyOnceItHasEnded) {
    const Product& p = GetParam();
    const std::wstring standIn = e2e::widen(Environment(L"SORVEX_STAND_IN"));
    ASSERT_TRUE(CopyFileW(standIn.c_str(), e2e::widen(p.program).c_str(), FALSE))
        << "the demo installation is missing " << p.program;
    e2e::Process product = e2e::Process::start(p.program);

    auto app = e2e::StartSorvex();
    const e2e::Window window = p.open(app);
    const sorvex::test::TreeDigest laid = DemoFiles();

    p.start(app, window);
    const e2e::MessageBoxWindow first = WaitForQuestion(app, p);
    e2e::saveScreenshot(first.window(), e2e::screenshotPath(std::string("running_product_question_") + p.name));
    first.press(IDCANCEL);
    EXPECT_TRUE(p.cancelled(window));
    EXPECT_EQ(DemoFiles(), laid) << "Cancel deleted files";

    p.start(app, window);
    WaitForQuestion(app, p).press(IDRETRY);
    const e2e::MessageBoxWindow again = WaitForQuestion(app, p);  // it still runs
    EXPECT_EQ(DemoFiles(), laid) << "files went while the product ran";

    product.end(std::chrono::milliseconds(0));
    ASSERT_FALSE(product.isRunning());
    again.press(IDRETRY);
    p.finish(app, window);
    EXPECT_NE(DemoFiles(), laid);
    if (!p.junkFolder.empty()) {
        EXPECT_EQ(e2e::TallyFiles(p.junkFolder).files, 0) << p.junkFolder;
    }
    EXPECT_FALSE(e2e::findMessageBox(app.process.id()).has_value());

    window.close();
    EXPECT_TRUE(window.waitGone());
}

INSTANTIATE_TEST_SUITE_P(EveryProduct, RunningProduct, ::testing::ValuesIn(kProducts),
                         [](const ::testing::TestParamInfo<Product>& product) { return std::string(product.param.name); });

}  // namespace
