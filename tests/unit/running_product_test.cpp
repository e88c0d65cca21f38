// Never sweeping a running product: which processes count as the product running from its
// installation folder, and every product window asking to close it first, with nothing deleted
// until it is closed and nothing at all after Cancel.

#include "cleaners/FormOwner.h"
#include "cleaners/Qq2008Cleaner.h"
#include "cleaners/Qq2009Cleaner.h"
#include "cleaners/QqGameCleaner.h"
#include "cleaners/QqLiveCacheWindow.h"
#include "cleaners/RunningProductPrompt.h"
#include "cleanup/RunningProduct.h"
#include "fakes/HeadlessPlatform.h"
#include "fakes/TestDiskDigest.h"
#include "fakes/TestServices.h"
#include "window_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace sorvex {
namespace {

using test::TestServices;

TEST(IsRunningFrom, CountsOnlyTheProgramInsideTheFolderOnFolderBoundariesWithoutLetterCase) {
    const std::string qq = "C:\\Program Files\\Tencent\\QQ2008";
    struct Case {
        const char* what;
        std::string folder;
        std::vector<std::string> images;
        bool running;
    };
    // The near misses matter most. The folder text plus "x\QQ.exe" gives "...\QQ2008x\QQ.exe",
    // which starts with the folder's text but goes on with "x" instead of a backslash, so a plain
    // prefix comparison would wrongly count it.
    const Case cases[] = {
        {"nothing runs", qq, {}, false},
        {"the program in the folder", qq, {qq + "\\QQ.exe"}, true},
        {"among other programs", qq, {"C:\\Windows\\explorer.exe", qq + "\\QQ.exe", "D:\\x\\y.exe"}, true},
        {"in other letter case", qq, {"c:\\PROGRAM FILES\\tencent\\qq2008\\qq.EXE"}, true},
        {"below a subfolder (QQ2009's Bin)", qq, {qq + "\\Bin\\QQ.exe"}, true},
        {"folder text with a backslash and blanks", " " + qq + "\\ ", {qq + "\\QQ.exe"}, true},
        {"folder text in long-path form", "\\\\?\\" + qq, {qq + "\\QQ.exe"}, true},
        {"from elsewhere", qq, {"D:\\QQ2008\\QQ.exe"}, false},
        {"from a folder that only starts like it", qq, {qq + " Backup\\QQ.exe", qq + "x\\QQ.exe"}, false},
        {"from the folder above", qq, {"C:\\Program Files\\Tencent\\QQ.exe"}, false},
        {"another program in the folder", qq, {qq + "\\QQGame.exe", qq + "\\Bin\\QQ.exe.bak"}, false},
        {"a name that only ends like it", qq, {qq + "\\MyQQ.exe"}, false},
        {"no folder text", "", {qq + "\\QQ.exe"}, false},
        {"a relative folder text", "QQ2008", {qq + "\\QQ.exe"}, false},
    };
    for (const Case& c : cases) {
        // A new provider for each row, so that no program started for one row still runs in the
        // next.
        TestServices sys;
        for (const std::string& image : c.images) sys.startProgram(image);
        EXPECT_EQ(IsRunningFrom(sys, sys, c.folder, "QQ.exe"), c.running) << c.what;
    }
}

// The two paths share no text, so they match only if the folder is resolved through its link
// before it is compared. The file is made first because the provider follows links for existing
// entries only.
TEST(IsRunningFrom, KnowsTheFolderByTheNameItResolvesTo) {
    // The installation was moved and linked back: the process reports the real place.
    TestServices sys;
    sys.makeFile("D:\\Real\\QQ2008\\QQ.exe");
    sys.makeFolderLink("C:\\Program Files\\Tencent\\QQ2008", "D:\\Real\\QQ2008");
    sys.startProgram("D:\\Real\\QQ2008\\QQ.exe");
    EXPECT_TRUE(IsRunningFrom(sys, sys, "C:\\Program Files\\Tencent\\QQ2008", "QQ.exe"));
}

// The window tests compare their boxes with RunningProductText itself and would not notice wrong
// wording. This literal pins it for one product.
TEST(RunningProductText, NamesTheProductAndBothButtons) {
    EXPECT_EQ(RunningProductText(kQqGameProgram),
              "检测到QQ游戏大厅正在运行，清理前请先关闭QQ游戏大厅！\r\n关闭后请点击“重试”继续清理，点击“取消”放弃本次清理。");
}

// ---- every product window

const std::string kAppData = "C:\\Users\\tester\\AppData\\Roaming";

// One product on the test disk, its window and what a user does to sweep it.
struct Product {
    const char* name;
    // Supplies the file name the process must have and is what the expected box text is built
    // from.
    ProductProgram program;
    // Must be the folder that lay records for the window, since the tests build the paths of
    // running programs from it.
    std::string installFolder;
    std::string programFile;  // where its program lies, below the installation folder
    std::string junk;         // a file its sweep deletes with the window's own ticks
    // False leaves the product out of the test that answers No to the confirmation.
    bool confirms;            // the window asks Yes/No before it runs
    // Sets up the registry, environment and settings the window finds its product by. It has to
    // run before open.
    std::function<void(TestServices&)> lay;
    // The window is handed both objects by reference, so they must outlive it.
    std::function<std::unique_ptr<ui::Form>(TestServices&, AppContext&)> open;
    // Presses the same buttons a user would. The tests check the result as soon as this returns.
    std::function<void(ui::Form&)> sweep;
    // The window is idle and a run can start again.
    std::function<bool(ui::Form&)> usable;
};

// GoogleTest finds this function by argument lookup and prints the name. Without it a failing
// parameter would be shown as raw bytes.
void PrintTo(const Product& product, std::ostream* out) { *out << product.name; }

// The cast is unchecked, so only windows derived from ChecklistWindow may be passed. The QQLive
// row casts to its own window type instead.
ChecklistWindow& Checklist(ui::Form& window) { return static_cast<ChecklistWindow&>(window); }

bool ChecklistUsable(ui::Form& window) { return test::StillBusy(Checklist(window)).empty(); }

void PressGo(ui::Form& window) { Checklist(window).goButton.click(); }

// Gives every window type the same signature, so that Product::open can hold any of them.
template <typename Window>
std::unique_ptr<ui::Form> Open(TestServices& sys, AppContext& app) {
    return std::make_unique<Window>(sys, app);
}

// Called for the parameterised suite and again by the plain tests. The lambdas copy the folder
// strings because they outlive this function. QQLive must stay last, since QqLiveRunning takes it
// with back().
std::vector<Product> Products() {
    const std::string qq2008 = "C:\\Program Files\\Tencent\\QQ2008";
    const std::string qq2009 = "C:\\Program Files\\Tencent\\QQ2009";
    const std::string qqGame = "C:\\Program Files\\腾讯游戏\\QQGAME";
    const std::string qqLive = "D:\\Program Files\\Tencent\\QQLive";
    return {
        {"Qq2008", kQq2008Program, qq2008, qq2008 + "\\QQ.exe", qq2008 + "\\QQFileCache\\junk.dat", true,
         [=](TestServices& sys) {
             sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQ", "Install", qq2008);
         },
         Open<Qq2008Cleaner>, PressGo, ChecklistUsable},
        {"Qq2009", kQq2009Program, qq2009, qq2009 + "\\Bin\\QQ.exe", kAppData + "\\Tencent\\Logs\\junk.log", true,
         [=](TestServices& sys) {
             sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\QQ2009", "Install", qq2009);
             sys.setEnvironment("APPDATA", kAppData);
             // No UserDataInfo.ini: the user data lies in the installation's Users folder.
             sys.setRegistryValue(RegistryRoot::LocalMachine,
                                  "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                  "Common Documents", "C:\\Users\\Public\\Documents");
             sys.makeFolder(qq2009 + "\\Users");
         },
         Open<Qq2009Cleaner>, PressGo, ChecklistUsable},
        {"QqGame", kQqGameProgram, qqGame, qqGame + "\\QQGame.exe", qqGame + "\\config\\Log\\lobby.log", true,
         [=](TestServices& sys) {
             sys.setRegistryValue(RegistryRoot::CurrentUser, "Software\\Tencent\\QQGame\\SYS", "GameDirectory", qqGame);
         },
         Open<QqGameCleaner>,
         [](ui::Form& window) {
             Checklist(window).recommendedButton.click();  // the window opens with nothing ticked
             PressGo(window);
         },
         ChecklistUsable},
        {"QqLive", kQqLiveProgram, qqLive, qqLive + "\\QQlive.exe", "D:\\QQLive\\Cache\\film1\\block.dat", false,
         [=](TestServices& sys) {
             sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQlive", "install", qqLive);
             sys.setEnvironment("APPDATA", kAppData);
             // The cache folder named here is why this product's junk lies in D:\QQLive\Cache and
             // not below its installation folder.
             sys.makeFile(kAppData + "\\Tencent\\QQLive\\user.ini", "[Cache]\r\nDirectory=D:\\QQLive\\Cache\r\n");
         },
         Open<QqLiveCacheWindow>,
         [](ui::Form& window) { static_cast<QqLiveCacheWindow&>(window).analyseButton.click(); },
         [](ui::Form& window) { return static_cast<QqLiveCacheWindow&>(window).analyseButton.enabled(); }},
    };
}

// Opens one product's window on a freshly laid disk for each test, with the product not yet
// running.
class RunningProductTest : public test::WindowTestWithParam<Product> {
protected:
    RunningProductTest() {
        const Product& p = GetParam();
        // The order counts: the installation and the files are in place before the window is built
        // and shown.
        p.lay(sys);
        sys.makeFile(p.programFile, "MZ");
        sys.makeFile(p.junk, "junk");
        window = p.open(sys, app);
        window->show();
        messagesAtOpen = sys.messages().size();
    }

    // The boxes shown since the window opened that ask to close the product.
    int prompts() const {
        int count = 0;
        // Starts after the boxes that opening the window may have shown.
        for (std::size_t i = messagesAtOpen; i < sys.messages().size(); ++i) {
            const test::ShownMessage& m = sys.messages()[i];
            // Confirmations and notices use other buttons. Only the request to close the product
            // offers Retry and Cancel.
            if (m.buttons != MessageButtons::RetryCancel) continue;
            EXPECT_EQ(m.text, RunningProductText(GetParam().program));
            EXPECT_EQ(m.caption, "提示");
            EXPECT_EQ(m.owner, OwnerOf(*window));
            ++count;
        }
        return count;
    }

    // Sweeps while the product runs from its installation, the boxes that ask to close it answered
    // in turn: the disk stays as it was and the window usable.
    void sweepWhileItRunsAnswering(std::initializer_list<MessageAnswer> answers) {
        const Product& p = GetParam();
        sys.startProgram(p.programFile);
        // Taken after the product starts and just before the click, so that any difference comes
        // from the sweep.
        const test::TreeDigest before = test::DigestDisk(sys);
        // Queued beforehand, because the boxes appear and are answered inside the click. A Yes/No
        // confirmation needs no entry: unscripted, it is answered Yes.
        for (const MessageAnswer answer : answers) sys.answerRetryCancel(answer);
        p.sweep(*window);
        // Compares the whole disk, so deleting anything besides the junk file would fail as well.
        EXPECT_EQ(test::DigestDisk(sys), before);
        EXPECT_TRUE(p.usable(*window));
    }

    // Declared before the window and therefore destroyed after it.
    TestServices sys;
    std::unique_ptr<ui::Form> window;
    std::size_t messagesAtOpen = 0;
};

// All rows share one window, so each also shows that the run before it left the window able to
// sweep again.
TEST_P(RunningProductTest, SweepsWithoutAskingWhenItsProgramDoesNotRunFromTheInstallation) {
    const Product& p = GetParam();
    const std::string fileName(p.program.fileName);
    struct Case {
        const char* what;
        std::vector<std::string> images;
    };
    const Case cases[] = {
        {"nothing runs", {}},
        {"the same program from elsewhere", {"E:\\Portable\\" + fileName}},
        {"from a folder whose name only starts like the installation's", {p.installFolder + " Backup\\" + fileName}},
        {"another program from the installation", {p.installFolder + "\\Updater.exe"}},
    };
    for (const Case& c : cases) {
        // The previous row's sweep deleted the file, so it is laid again.
        sys.makeFile(p.junk, "junk");
        for (const std::string& image : c.images) sys.startProgram(image);
        p.sweep(*window);
        EXPECT_FALSE(sys.exists(p.junk)) << c.what;
        EXPECT_EQ(prompts(), 0) << c.what;
        EXPECT_TRUE(p.usable(*window)) << c.what;
        // Otherwise this row's program would still be running during the next one.
        for (const std::string& image : c.images) sys.endProgram(image);
    }
}

TEST_P(RunningProductTest, CancelWhileItRunsDeletesNothingAndLeavesTheWindowUsable) {
    sweepWhileItRunsAnswering({MessageAnswer::Cancel});
    EXPECT_EQ(prompts(), 1);
}

// Nothing ends the program here, so each Retry finds it still running and asks again: Retry,
// Retry, Cancel makes three boxes. Retry alone is never taken as leave to delete.
TEST_P(RunningProductTest, RetryWhileItStillRunsAsksAgainAndDeletesNothing) {
    sweepWhileItRunsAnswering({MessageAnswer::Retry, MessageAnswer::Retry, MessageAnswer::Cancel});
    EXPECT_EQ(prompts(), 3);
}

TEST_P(RunningProductTest, RetryAfterTheUserClosedItSweeps) {
    const Product& p = GetParam();
    sys.startProgram(p.programFile);
    sys.answerRetryCancel(MessageAnswer::Retry);
    // The user closes the product while the box is up; nothing is deleted until then.
    bool deletedWhileRunning = false;
    // The hook runs while the box is up, before its answer takes effect. The check after Retry
    // then finds the program gone, so one box is enough.
    sys.onMessage = [&](const test::ShownMessage& m) {
        if (m.buttons != MessageButtons::RetryCancel) return;
        // Must be read before the program is ended, or it would say nothing about the time it was
        // running.
        deletedWhileRunning = !sys.exists(p.junk);
        sys.endProgram(p.programFile);
    };
    p.sweep(*window);
    EXPECT_EQ(prompts(), 1);
    EXPECT_FALSE(deletedWhileRunning);
    EXPECT_FALSE(sys.exists(p.junk));
    EXPECT_TRUE(p.usable(*window));
}

// Answering No must end the run before the product is looked for, so although it is running, no
// Retry/Cancel box may appear. The fixture is not used because rows without a confirmation have to
// be skipped.
TEST(RunningProductChecklists, AskOnlyOnceTheRunIsConfirmed) {
    for (const Product& p : Products()) {
        if (!p.confirms) continue;  // QQLive's window asks no confirmation
        TestServices sys;
        p.lay(sys);
        sys.makeFile(p.programFile, "MZ");
        sys.makeFile(p.junk, "junk");
        test::HeadlessPlatform platform;
        // Declared before the window, which reaches it through app, so that it is destroyed later.
        ui::Application forms(platform);
        AppContext app{.title = "Sorvex", .forms = &forms};
        const auto window = p.open(sys, app);
        window->show();
        sys.startProgram(p.programFile);
        sys.answerYesNo(MessageAnswer::No);
        p.sweep(*window);
        for (const test::ShownMessage& m : sys.messages()) EXPECT_NE(m.buttons, MessageButtons::RetryCancel) << p.name;
        EXPECT_TRUE(sys.exists(p.junk)) << p.name;
    }
}

TEST(QqLiveRunning, CancelSaysInTheLogThatTheRunWasCancelled) {
    TestServices sys;
    const Product live = Products().back();
    live.lay(sys);
    sys.makeFile(live.programFile, "MZ");
    test::HeadlessPlatform platform;
    ui::Application forms(platform);
    AppContext app{.title = "Sorvex", .forms = &forms};
    sys.makeFile(live.junk, "junk");
    QqLiveCacheWindow window(sys, app);
    window.show();
    sys.startProgram(live.programFile);
    // No Retry/Cancel answer is queued. The expected log line shows that the provider then answers
    // Cancel.
    window.analyseButton.click();
    // Calling back() on an empty log would be undefined, so the test stops here instead.
    ASSERT_FALSE(window.log.lines().empty());
    EXPECT_EQ(window.log.lines().back(), "QQlive仍在运行，已取消本次清理。");
    EXPECT_TRUE(sys.exists(live.junk));
    // The question comes after the analysis and its reminder to close QQLive.
    ASSERT_GE(sys.messages().size(), 2u);
    EXPECT_EQ(sys.messages()[sys.messages().size() - 2].text, "清理前请先关闭QQlive！");
}

// The product name becomes the end of each test's name, so it must be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(EveryProduct, RunningProductTest, ::testing::ValuesIn(Products()),
                         [](const ::testing::TestParamInfo<Product>& product) { return std::string(product.param.name); });

}  // namespace
}  // namespace sorvex
