// QQLive's cache window: how each analysis ends, what a cleaning run logs and sweeps, the
// protected-folder refusal, and closing in and out of a run.

#include "app/ChooserWindow.h"
#include "cleaners/FormOwner.h"
#include "cleaners/QqLiveCacheWindow.h"
#include "fakes/TestServices.h"
#include "layout_checks.h"
#include "window_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sorvex {
namespace {

using Lines = std::vector<std::string>;

// The window's texts.
const std::string kTitleSuffix = "——QQLive缓存文件清理";
const std::string kNote = "QQlive会将你所看过的多媒体文件下载到电脑中作为“缓存文件”，其目的是为了在您下次观看同一个片子的时候，不用再去下载这个电影。缓存限制的默认大小是2GB，如果空间紧张的朋友推荐将其清理";
// kAskForExe and kCloseFirst are expected as message box texts; the other texts from here down to
// kUnsafe are memo lines, and those ending in a colon get a path or a number appended. The
// comparisons are exact, so even punctuation counts: kNoCache has an ASCII comma where its
// neighbours have a full-width one.
const std::string kAskForExe = "无法自动检测到QQlive主程序的路径，请手动选择。";
const std::string kNoExe = "无法检测到QQLive主程序所在路径，无法进行下一步操作！";
const std::string kExeFound = "检测到QQLive主程序所在路径：";
const std::string kCloseFirst = "清理前请先关闭QQlive！";
const std::string kNoSettings = "找不到QQlive配置文件，无法进行下一步操作！";
const std::string kSettingsAt = "QQlive配置文件所在路径：";
const std::string kReading = "===============读取配置文件=============";
const std::string kNoCache = "无法检测到QQlive缓存文件所在位置,无法进行下一步操作！";
const std::string kCacheAt = "QQlive缓存文件所在位置：";
const std::string kLimit = "QQlive缓存文件大小限制：";
const std::string kAnalysed = "===============启动分析完成=============";
const std::string kEntering = "进入清理过程，请稍等...";
const std::string kClearing = "清理中...";
const std::string kCleared = "清理完毕，报告结果...";
const std::string kUnsafe = "缓存文件夹位置不安全（磁盘根目录或系统文件夹），为保护您的数据，已跳过清理！";

// A machine with QQLive on D:, its settings in the roaming application data of the test user.
constexpr std::string_view kLiveKey = "SOFTWARE\\TENCENT\\QQlive";
// These strings are initialised in the order they stand, and later ones are built from earlier
// ones. kInstall must stay above kExe, kAppData above kIni, and kCache above kSettings, or a
// string would be built from one not yet constructed.
const std::string kInstall = "D:\\Program Files\\Tencent\\QQLive";
const std::string kExe = kInstall + "\\QQlive.exe";
const std::string kAppData = "C:\\Users\\tester\\AppData\\Roaming";
const std::string kIni = kAppData + "\\Tencent\\QQLive\\user.ini";
const std::string kCache = "D:\\QQLive\\Cache";
const std::string kSettings = "[Cache]\r\nDirectory=" + kCache + "\r\nMaxUsingMB=2048\r\n";

// The test provider, noting how many memo lines stood when each window message box came up.
class Machine : public test::TestServices {
public:
    void installQqLive(std::string_view installText) {
        setRegistryValue(RegistryRoot::LocalMachine, kLiveKey, "install", installText);
        makeFile(kExe, "MZ");
    }
    // APPDATA is set together with the file because the analysis finds user.ini through that
    // variable: with it unset, the window reports kNoSettings.
    void writeSettings(std::string_view text) {
        setEnvironment("APPDATA", kAppData);
        makeFile(kIni, text);
    }
    // QQLive installed, its settings naming an existing cache folder.
    void completeInstallation() {
        // All three parts are needed for a full analysis. Without the executable it ends in
        // kNoExe, without the settings in kNoSettings, and with a Directory entry whose folder is
        // missing in kNoCache.
        installQqLive(kInstall);
        writeSettings(kSettings);
        makeFolder(kCache);
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : messages()) texts.push_back(m.text);
        return texts;
    }

    // Holds one number for each memo found on the form behind a box. The window has a single memo,
    // so a box it owns adds one entry.
    std::vector<std::size_t> memoLinesAtBox;

    MessageAnswer messageBox(WindowOwner owner, std::string_view text, std::string_view caption,
                             MessageButtons buttons) override {
        // The count is taken before the call is passed on, so it shows the memo as it stood when
        // the box came up. The cast picks the memo out of the form's mixed controls.
        for (const auto& c : FormOf(owner).controls())
            if (const auto* memo = dynamic_cast<const ui::Memo*>(c.get())) memoLinesAtBox.push_back(memo->lines().size());
        // Passing the call on lets the base provider record and answer the box; boxTexts and the
        // owner and caption checks read that record.
        return TestServices::messageBox(owner, text, caption, buttons);
    }
};

// The eight lines of an analysis that reaches the cache folder.
Lines Analysis(const std::string& exe, const std::string& limit = "2048") {
    // The limit is inserted as text and not as a number, because settings without MaxUsingMB show
    // a placeholder: "----" gives a line ending in "----MB", the default one ending in "2048MB".
    return {kExeFound + exe, "", kSettingsAt + kIni, "", kReading, kCacheAt + kCache, kLimit + limit + "MB", kAnalysed};
}

// The expected numbers of one measurement. Nothing here derives one from another, so a test states
// kilobytes and megabytes itself. Brace lists such as {3, bytes, bytes / 1024, 5} depend on the
// member order.
struct Figures {
    std::int32_t files;
    std::int64_t bytes;
    std::int64_t kilobytes;
    std::int64_t megabytes;
};

// Filled by position like Figures, in the same order: count, bytes, kilobytes, megabytes.
struct FigureLabels {
    std::string count, bytes, kilobytes, megabytes;
};
const FigureLabels kBefore{"清理前缓存文件数量：", "清理前缓存文件实际占用空间（Byte）：", "清理前缓存文件实际占用空间（KB）：", "清理前缓存文件实际占用空间（MB）："};
const FigureLabels kAfter{"清理后缓存文件数量：", "清理后缓存文件实际占用空间（Byte）：", "清理后缓存文件实际占用空间（KB）：", "清理后缓存文件实际占用空间（MB）："};

// Gives six lines, two of them blank: one before the count and one between the count and the
// sizes. The count line alone ends in a measure word; the units of the sizes are part of their
// labels.
Lines FigureLines(const FigureLabels& labels, const Figures& f) {
    return {"",
            labels.count + std::to_string(f.files) + "个",
            "",
            labels.bytes + std::to_string(f.bytes),
            labels.kilobytes + std::to_string(f.kilobytes),
            labels.megabytes + std::to_string(f.megabytes)};
}

// Lines is an alias for a std::vector, so argument-dependent lookup searches std and not this
// namespace; the operator is found because its uses stand inside the enclosing scope. The left
// side is taken by value, so in a chain each temporary result is moved in and extended.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The memo after a cleaning run that swept the cache folder.
Lines RunLog(const Figures& before, const Figures& after) {
    // A swept run has 25 lines: 8 from the analysis, a blank and kEntering, 6 figures, a blank
    // with kClearing and kCleared, and 6 figures again. The analysis lines come first because a
    // click analyses afresh before it cleans.
    return Analysis(kExe) + Lines{"", kEntering} + FigureLines(kBefore, before) + Lines{"", kClearing, kCleared} +
           FigureLines(kAfter, after);
}

class QqLiveTest : public test::WindowTest {
protected:
    // Checks the fixture's own sys after each test. A Machine made inside a test body is not
    // covered, so looping tests that care about relative paths compare its relativePathsSeen
    // themselves.
    void TearDown() override {
        EXPECT_EQ(sys.relativePathsSeen(), 0) << "a path was left to the working folder";
        EXPECT_TRUE(platform.errors.empty());
    }
    // Opens the window and shows it, so its buttons can be clicked.
    std::unique_ptr<QqLiveCacheWindow> open() {
        // The first analysis has already run when this returns, so the machine must be laid out
        // before the call. The window works on sys and app, which belong to the fixture and
        // outlive the pointer held in a test body.
        auto window = std::make_unique<QqLiveCacheWindow>(sys, app);
        window->show();
        return window;
    }

    Machine sys;
};

TEST_F(QqLiveTest, TheWindowCarriesItsTextsAndFrame) {
    sys.completeInstallation();
    const auto w = open();
    EXPECT_EQ(w->caption(), app.title + kTitleSuffix);
    EXPECT_EQ(w->borderStyle(), ui::BorderStyle::Sizeable);
    EXPECT_FALSE(w->maximizeBox());
    EXPECT_EQ(w->placement(), ui::Placement::MainFormCenter);
    EXPECT_TRUE(w->appWindow());
    EXPECT_EQ(w->font(), ui::Font{});  // Tahoma 8

    // Controls are compared through base class pointers in one table, and the control's name is
    // added to a failure, since a caption alone would not tell which entry was wrong.
    const std::pair<ui::Control*, std::string> captions[] = {
        {&w->infoGroup, "信息"},
        {&w->log, ""},
        {&w->descriptionGroup, "说明"},
        {&w->descriptionLabel, kNote},
        {&w->analyseButton, "分析并清理掉缓存文件(&F)"},
        {&w->closeButton, "关闭(&C)"},
    };
    for (const auto& [control, caption] : captions) EXPECT_EQ(control->caption(), caption) << control->name();
    EXPECT_EQ(w->log.parent(), &w->infoGroup);
    EXPECT_EQ(w->descriptionLabel.parent(), &w->descriptionGroup);
    EXPECT_TRUE(w->log.readOnly());
    EXPECT_TRUE(w->log.verticalScrollBar());
    EXPECT_TRUE(w->descriptionLabel.wordWrap());
    EXPECT_TRUE(w->closeButton.cancel());
    EXPECT_FALSE(w->analyseButton.cancel());
}

// The log above the note above the two buttons, all inside the window and none over another;
// Tab goes from the log to the analyse button to the close button, as the window reads.
TEST_F(QqLiveTest, TheControlsLieApartInsideTheWindowAndTabGoesInReadingOrder) {
    sys.completeInstallation();
    const auto w = open();
    // Both helpers return a list of offenders, so an empty list is the passing result and a
    // failure prints what is in it.
    EXPECT_EQ(test::OutsideWhatHoldsThem(*w), std::vector<std::string>{});
    EXPECT_EQ(test::OverlappingNeighbours(*w), std::vector<std::string>{});
    EXPECT_TRUE(test::ReadsAfter(w->infoGroup, w->descriptionGroup));
    EXPECT_TRUE(test::ReadsAfter(w->descriptionGroup, w->analyseButton));
    EXPECT_TRUE(test::ReadsAfter(w->analyseButton, w->closeButton));

    const std::vector<const ui::Control*> stops = test::TabStops(*w);
    // Comparing the whole list also catches an extra tab stop, such as a group or label that takes
    // the focus. The loop below then checks the positions pairwise, starting at 1 because it looks
    // back one entry.
    EXPECT_EQ(test::Names(stops), (std::vector<std::string>{"log", "analyseButton", "closeButton"}));
    for (std::size_t i = 1; i < stops.size(); ++i)
        EXPECT_TRUE(test::ReadsAfter(*stops[i - 1], *stops[i])) << stops[i]->name();
}

TEST_F(QqLiveTest, EachWayTheFirstAnalysisEndsLeavesItsLinesAndValues) {
    // lay prepares the machine before the window exists; the other fields are what must be seen
    // after the first show. The last four are the findings, which keep whatever was read before
    // the analysis stopped, even when that value was the reason for stopping.
    struct Case {
        std::string name;
        std::function<void(Machine&)> lay;
        Lines memo;
        bool button1Enabled;
        std::vector<std::string> boxes;
        std::string exePath, iniPath, cacheFolder, cacheLimit;
    };
    // Three cases end in the same memo: no Directory, a Directory that does not exist, and a
    // relative one. They differ in the cacheFolder left behind: empty, kCache and "Cache".
    const std::string settingsNoDirectory = "[Cache]\r\nMaxUsingMB=2048\r\n";
    const Lines noCache = {kExeFound + kExe, "", kSettingsAt + kIni, "", kReading, kNoCache};
    const Case cases[] = {
        {"no key, dialog cancelled",
         [](Machine& m) {
             // Settings and cache folder are in place here, so the missing executable is the one
             // thing that can end the analysis. An empty answer stands for a cancelled dialog.
             m.writeSettings(kSettings);
             m.makeFolder(kCache);
             m.answerOpenFile(std::nullopt);
         },
         {kNoExe}, false, {kAskForExe}, "", "", "", ""},
        {"no key, the dialog gives a name that does not exist",
         [](Machine& m) {
             // The picked name is not kept when no such file exists: exePath stays empty, just as
             // after a cancelled dialog.
             m.writeSettings(kSettings);
             m.answerOpenFile("D:\\Elsewhere\\QQlive.exe");
         },
         {kNoExe}, false, {kAskForExe}, "", "", "", ""},
        {"key names a folder without the executable",
         [](Machine& m) {
             // The path joined from the registry text stays in exePath although the file is
             // missing and the memo says kNoExe. No dialog answer is queued, which counts as
             // cancelled.
             m.setRegistryValue(RegistryRoot::LocalMachine, kLiveKey, "install", "D:\\Gone");
             m.writeSettings(kSettings);
         },
         {kNoExe}, false, {kAskForExe}, "D:\\Gone\\QQlive.exe", "", "", ""},
        {"blank install, dialog cancelled",
         [](Machine& m) {
             // A blank value is neither trimmed nor joined with the file name: the findings show
             // the raw " \t " as read.
             m.setRegistryValue(RegistryRoot::LocalMachine, kLiveKey, "install", " \t ");
             m.writeSettings(kSettings);
         },
         {kNoExe}, false, {kAskForExe}, " \t ", "", "", ""},
        {"no settings file",
         [](Machine& m) {
             // The button stays enabled in this and the later cases because the executable was
             // found; in this table it is disabled just where kNoExe is reported.
             m.installQqLive(kInstall);
             m.setEnvironment("APPDATA", kAppData);
         },
         {kExeFound + kExe, "", kNoSettings}, true, {kCloseFirst}, kExe, "", "", ""},
        {"APPDATA unset",
         [](Machine& m) { m.installQqLive(kInstall); },
         {kExeFound + kExe, "", kNoSettings}, true, {kCloseFirst}, kExe, "", "", ""},
        {"no Directory in the settings",
         [&](Machine& m) {
             m.installQqLive(kInstall);
             m.writeSettings(settingsNoDirectory);
         },
         noCache, true, {kCloseFirst}, kExe, kIni, "", ""},
        {"Directory names a missing folder",
         [](Machine& m) {
             // The folder is not created, so the text read stays in cacheFolder while cacheLimit
             // is still empty: the analysis ends before it takes the limit.
             m.installQqLive(kInstall);
             m.writeSettings(kSettings);
         },
         noCache, true, {kCloseFirst}, kExe, kIni, kCache, ""},
        {"Directory is relative",
         [](Machine& m) {
             // The check on relativePathsSeen below matters most here: "Cache" must be turned down
             // without being handed to the services, where it would depend on the working folder.
             m.installQqLive(kInstall);
             m.writeSettings("[Cache]\r\nDirectory=Cache\r\n");
         },
         noCache, true, {kCloseFirst}, kExe, kIni, "Cache", ""},
        {"no MaxUsingMB in the settings",
         [](Machine& m) {
             // A missing limit does not end the analysis. It is shown and kept as "----", and the
             // run goes through to kAnalysed.
             m.installQqLive(kInstall);
             m.writeSettings("[Cache]\r\nDirectory=" + kCache + "\r\n");
             m.makeFolder(kCache);
         },
         Analysis(kExe, "----"), true, {kCloseFirst}, kExe, kIni, kCache, "----"},
        {"complete", [](Machine& m) { m.completeInstallation(); }, Analysis(kExe), true, {kCloseFirst}, kExe, kIni,
         kCache, "2048"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        c.lay(m);
        QqLiveCacheWindow w(m, app);
        w.show();
        EXPECT_EQ(w.log.lines(), c.memo);
        EXPECT_EQ(w.analyseButton.enabled(), c.button1Enabled);
        EXPECT_EQ(m.boxTexts(), c.boxes);
        EXPECT_EQ(w.findings().exePath, c.exePath);
        EXPECT_EQ(w.findings().iniPath, c.iniPath);
        EXPECT_EQ(w.findings().cacheFolder, c.cacheFolder);
        EXPECT_EQ(w.findings().cacheLimit, c.cacheLimit);
        EXPECT_EQ(m.relativePathsSeen(), 0);
        // The first box tells the two courses apart. When the executable is missing, an unowned
        // box comes up, followed by a file dialog owned by the window; otherwise the window owns
        // the box and no dialog opens.
        if (!c.boxes.empty() && c.boxes.front() == kAskForExe) {
            EXPECT_EQ(m.messages().front().owner, WindowOwner()) << "the application's box";
            EXPECT_EQ(m.messages().front().caption, "提示");
            ASSERT_EQ(m.fileOpens().size(), 1u);
            EXPECT_EQ(m.fileOpens()[0].owner, OwnerOf(w));
            EXPECT_EQ(m.fileOpens()[0].fileName, "QQlive.exe");
        } else {
            EXPECT_TRUE(m.fileOpens().empty());
            ASSERT_FALSE(m.messages().empty());
            EXPECT_EQ(m.messages().front().owner, OwnerOf(w));
            EXPECT_EQ(m.messages().front().caption, "注意");
            EXPECT_EQ(m.memoLinesAtBox, (std::vector<std::size_t>{1})) << "between the first two lines";
        }
    }
}

TEST_F(QqLiveTest, TheInstallTextIsTrimmedAndJoinedWithOneBackslash) {
    // The last spelling ends in a backslash followed by white space, so trimming has to come
    // before the look at the last character. Done the other way round, the joined path would hold
    // two backslashes.
    for (const std::string& install : std::vector<std::string>{kInstall, kInstall + "\\", "  " + kInstall + "\t", " \t" + kInstall + "\\ \r\n"}) {
        SCOPED_TRACE(install);
        Machine m;
        m.installQqLive(install);
        QqLiveCacheWindow w(m, app);
        w.show();
        EXPECT_EQ(w.findings().exePath, kExe);
        EXPECT_EQ(w.log.lines().at(0), kExeFound + kExe);
        EXPECT_EQ(m.boxTexts(), (std::vector<std::string>{kCloseFirst}));
    }
}

TEST_F(QqLiveTest, ABlankOrRelativeInstallTextAsksAtEveryAnalysis) {
    const std::string picked = "E:\\Tools\\player.exe";  // any existing file will do, whatever its name
    // None of these texts leads to an executable by an absolute path, so each analysis falls back
    // on the dialog. Two answers are queued, one for the showing and one for the click. With no
    // settings file, the click stops at kNoSettings and cleans nothing.
    for (const std::string& install : std::vector<std::string>{"", "   ", "QQLive"}) {
        SCOPED_TRACE("install \"" + install + "\"");
        Machine m;
        m.setRegistryValue(RegistryRoot::LocalMachine, kLiveKey, "install", install);
        m.makeFile(picked);
        m.answerOpenFile(picked);
        m.answerOpenFile(picked);
        QqLiveCacheWindow w(m, app);
        w.show();
        EXPECT_EQ(w.log.lines().at(0), kExeFound + picked);
        w.analyseButton.click();
        EXPECT_EQ(m.fileOpens().size(), 2u) << "the value read replaces the file picked before";
        EXPECT_EQ(w.log.lines().at(0), kExeFound + picked);
        EXPECT_EQ(m.relativePathsSeen(), 0);
    }
}

TEST_F(QqLiveTest, WithoutTheKeyASecondAnalysisReusesTheExecutablePickedByHand) {
    const std::string picked = "E:\\Tools\\QQlive.exe";
    // No registry value is set, so nothing overwrites the path picked by hand; that is the
    // difference from a blank or relative install text. One answer is queued, and a second dialog
    // would come back cancelled.
    sys.writeSettings(kSettings);
    sys.makeFolder(kCache);
    sys.makeFile(picked);
    sys.answerOpenFile(picked);
    const auto w = open();
    EXPECT_EQ(w->log.lines().at(0), kExeFound + picked);

    w->analyseButton.click();
    EXPECT_EQ(sys.fileOpens().size(), 1u);
    // The first analysis shows two boxes, the request for the executable and the reminder to close
    // QQLive; the second shows the reminder alone.
    EXPECT_EQ(sys.boxTexts(), (std::vector<std::string>{kAskForExe, kCloseFirst, kCloseFirst}));
    EXPECT_EQ(w->log.lines().at(0), kExeFound + picked);
    // RunLog names kExe, not the picked file, so the whole log cannot be compared; its length
    // still shows that the run went through both measurements.
    EXPECT_EQ(w->log.lines().size(), RunLog({0, 0, 0, 0}, {0, 0, 0, 0}).size());

    // Once that file is gone, the next analysis asks again.
    ASSERT_TRUE(sys.erase(picked));
    w->analyseButton.click();
    EXPECT_EQ(sys.fileOpens().size(), 2u);
    EXPECT_EQ(w->log.lines(), Lines{kNoExe});
    EXPECT_FALSE(w->analyseButton.enabled());
}

TEST_F(QqLiveTest, OpeningTheWindowAgainStartsAfresh) {
    const std::string picked = "E:\\Tools\\QQlive.exe";
    sys.writeSettings(kSettings);
    sys.makeFolder(kCache);
    sys.makeFile(picked);
    sys.answerOpenFile(picked);
    {
        QqLiveCacheWindow first(sys, app);
        first.show();
        // These two checks show that the first window did hold values. Without them, the empty
        // findings of the second would not prove that nothing is carried over.
        EXPECT_EQ(first.findings().exePath, picked);
        EXPECT_EQ(first.findings().cacheFolder, kCache);
    }

    QqLiveCacheWindow second(sys, app);  // the dialog is cancelled this time
    second.show();
    EXPECT_EQ(sys.fileOpens().size(), 2u);
    EXPECT_EQ(second.log.lines(), Lines{kNoExe});
    EXPECT_EQ(second.findings().exePath, "");
    EXPECT_EQ(second.findings().cacheFolder, "");
    EXPECT_EQ(second.findings().cacheLimit, "");
}

TEST_F(QqLiveTest, ACleaningRunEmptiesTheCacheFolderAndLogsTheFiguresBeforeAndAfter) {
    sys.completeInstallation();
    sys.makeFile(kCache + "\\a.tdl", std::string(3000, 'a'));
    sys.makeFile(kCache + "\\movie\\b.tdl", std::string(2000, 'b'));
    // A sparse file gives the size without five megabytes of content. The sum is 3000 + 2000 +
    // 5242880 = 5247880 bytes, which makes 5124 KB and 5 MB after truncation. The folder named
    // empty adds nothing to the count of 3.
    sys.makeSparseFile(kCache + "\\movie\\part\\c.tdl", 5 * 1048576);
    sys.makeFolder(kCache + "\\empty");
    const auto w = open();
    w->analyseButton.click();

    const std::int64_t bytes = 3000 + 2000 + 5 * 1048576;
    EXPECT_EQ(w->log.lines(), RunLog({3, bytes, bytes / 1024, 5}, {0, 0, 0, 0}));
    // The sweep takes the folder's contents, subfolders included, but leaves the folder itself, so
    // a later analysis still finds it.
    EXPECT_TRUE(sys.folderExists(kCache));
    for (const char* gone : {"\\a.tdl", "\\movie", "\\empty"}) EXPECT_FALSE(sys.exists(kCache + gone)) << gone;
    EXPECT_TRUE(sys.fileExists(kExe));
    EXPECT_TRUE(sys.fileExists(kIni));
    EXPECT_EQ(sys.boxTexts(), (std::vector<std::string>{kCloseFirst, kCloseFirst}));
    EXPECT_EQ(sys.memoLinesAtBox, (std::vector<std::size_t>{1, 1})) << "each analysis starts on a cleared memo";
    EXPECT_TRUE(w->analyseButton.enabled());
}

TEST_F(QqLiveTest, TheFiguresTruncateAndMegabytesComeFromTheTruncatedKilobytes) {
    struct Case {
        std::vector<std::uint64_t> sizes;
        Figures before;
    };
    // 1048575 bytes give 1023 KB and so 0 MB; one more byte in a second file gives 1024 KB and 1
    // MB, which shows that the sum is divided and not each file. In the last case 5369757695 bytes
    // give 5243903 KB and 5120 MB, a byte total that would not fit in 32 bits.
    const Case cases[] = {
        {{}, {0, 0, 0, 0}},
        {{1023}, {1, 1023, 0, 0}},
        {{1024}, {1, 1024, 1, 0}},
        {{1048575}, {1, 1048575, 1023, 0}},
        {{1048575, 1}, {2, 1048576, 1024, 1}},
        {{5368709120ull, 1048575}, {2, 5369757695ll, 5243903, 5120}},  // past 4 GiB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.sizes));
        Machine m;
        m.completeInstallation();
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            m.makeSparseFile(kCache + "\\f" + std::to_string(i) + ".tdl", c.sizes[i]);
        QqLiveCacheWindow w(m, app);
        w.show();
        w.analyseButton.click();
        EXPECT_EQ(w.log.lines(), RunLog(c.before, {0, 0, 0, 0}));
    }
}

TEST_F(QqLiveTest, AFileThatCannotBeDeletedStopsTheSweepAndTheAfterFiguresShowWhatRemains) {
    sys.completeInstallation();
    const std::vector<std::pair<std::string, std::size_t>> files = {
        {kCache + "\\a.tdl", 1000}, {kCache + "\\b.tdl", 3000},       {kCache + "\\c.tdl", 5000},
        {kCache + "\\d\\e.tdl", 7000}, {kCache + "\\d\\f.tdl", 11000}, {kCache + "\\g\\h.tdl", 13000}};
    for (const auto& [path, size] : files) sys.makeFile(path, std::string(size, 'x'));
    const std::string held = kCache + "\\d\\e.tdl";  // a file QQLive holds open
    sys.failDelete(held);
    const auto w = open();
    w->analyseButton.click();

    // What remains is read back from the machine and not written out, so the test does not depend
    // on the order in which the sweep visits the files.
    Figures remains{0, 0, 0, 0};
    for (const auto& [path, size] : files) {
        if (!sys.exists(path)) continue;
        ++remains.files;
        remains.bytes += static_cast<std::int64_t>(size);
    }
    remains.kilobytes = remains.bytes / 1024;
    EXPECT_TRUE(sys.exists(held));
    EXPECT_TRUE(sys.folderExists(kCache + "\\d"));
    // and the memo says so: the figures alone would look like a smaller cache
    auto log = RunLog({6, 40000, 39, 0}, remains);
    // The number is 1 although the folder d is left as well: the held file is counted, its parent
    // is not. The starting figures are 40000 bytes, hence 39 KB and 0 MB.
    log.push_back("有 1 个文件或文件夹无法删除（正在使用或只读）。");
    EXPECT_EQ(w->log.lines(), log);
}

TEST_F(QqLiveTest, AProtectedCacheFolderIsMeasuredButNeverSwept) {
    const std::string documents = "C:\\Users\\tester\\Documents";
    struct Case {
        std::string folder;
        bool holdsTheSettings;  // whether the settings file lies below the folder
        bool holdsTheDocument;
    };
    // The flags say which of the two files on C: the measurement must find. Documents appears with
    // and without a trailing backslash, as both spellings must be recognised as the same protected
    // folder.
    const Case cases[] = {
        {"C:\\", true, true},
        {"D:\\", false, false},
        {"C:\\Users", true, true},  // holds the profile
        {documents, false, true},
        {documents + "\\", false, true},
        {kAppData, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Machine m;
        m.installQqLive(kInstall);
        const std::string settings = "[Cache]\r\nDirectory=" + c.folder + "\r\nMaxUsingMB=2048\r\n";
        m.writeSettings(settings);
        m.makeFile(documents + "\\thesis.doc", std::string(5000, 'x'));
        QqLiveCacheWindow w(m, app);
        w.show();
        w.analyseButton.click();

        EXPECT_TRUE(m.removed().empty());
        EXPECT_TRUE(m.fileExists(documents + "\\thesis.doc"));
        EXPECT_TRUE(m.fileExists(kIni));
        EXPECT_TRUE(m.fileExists(kExe));
        Figures f{0, 0, 0, 0};
        if (c.holdsTheSettings) f = {f.files + 1, f.bytes + static_cast<std::int64_t>(settings.size()), 0, 0};
        if (c.holdsTheDocument) f = {f.files + 1, f.bytes + 5000, 0, 0};
        if (c.folder == "D:\\") f = {1, 2, 0, 0};  // the executable
        f.kilobytes = f.bytes / 1024;
        // Spelled out because Analysis names kCache, while the memo must show the folder as the
        // settings give it, including a trailing backslash.
        const Lines analysis = {kExeFound + kExe, "", kSettingsAt + kIni, "", kReading, kCacheAt + c.folder,
                                kLimit + "2048MB", kAnalysed};
        // The after figures repeat the before figures: nothing was touched.
        const Lines expected = analysis + Lines{"", kEntering} + FigureLines(kBefore, f) + Lines{"", kUnsafe} +
                               FigureLines(kAfter, f);
        EXPECT_EQ(w.log.lines(), expected);
        EXPECT_EQ(m.relativePathsSeen(), 0);
    }
}

TEST_F(QqLiveTest, AClickWhoseAnalysisFailsMeasuresAndDeletesNothing) {
    sys.completeInstallation();
    sys.makeFile(kCache + "\\a.tdl", "cache");
    const auto w = open();
    ASSERT_TRUE(sys.erase(kIni));  // the settings file goes while the window is open
    // Taken after the window has opened, so that pumps from the first analysis do not count. A
    // walk through the folder pumps messages, and an unchanged count shows that none took place.
    const auto pumpsBefore = sys.pumpCount();
    w->analyseButton.click();
    EXPECT_EQ(w->log.lines(), (Lines{kExeFound + kExe, "", kNoSettings}));
    EXPECT_TRUE(sys.fileExists(kCache + "\\a.tdl"));
    EXPECT_EQ(sys.pumpCount(), pumpsBefore) << "nothing was walked";
    EXPECT_EQ(sys.boxTexts(), (std::vector<std::string>{kCloseFirst, kCloseFirst}));
    EXPECT_TRUE(w->analyseButton.enabled());
}

TEST_F(QqLiveTest, AClickDuringARunIsIgnored) {
    sys.completeInstallation();
    for (int i = 0; i < 20; ++i) sys.makeFile(kCache + "\\f" + std::to_string(i) + ".tdl", "x");
    const auto w = open();
    int nested = 0;
    // The handler clicks at most three times, so the test still ends if a nested click were to
    // start a run that pumps in turn. It goes on counting afterwards, and a count of at least 3
    // proves that the clicks were really made.
    sys.onPump = [&] {
        if (nested++ < 3) w->analyseButton.click();
    };
    w->analyseButton.click();
    // The handler refers to locals of this test, while sys lives on in the fixture, so it is taken
    // off before they go out of scope.
    sys.onPump = nullptr;
    EXPECT_GE(nested, 3);
    EXPECT_EQ(w->log.lines(), RunLog({20, 20, 0, 0}, {0, 0, 0, 0}));
    EXPECT_EQ(sys.boxTexts(), (std::vector<std::string>{kCloseFirst, kCloseFirst}));

    // Once the run is over the button works again.
    w->analyseButton.click();
    EXPECT_EQ(w->log.lines(), RunLog({0, 0, 0, 0}, {0, 0, 0, 0}));
}

TEST_F(QqLiveTest, EscapePressesTheCloseButton) {
    sys.completeInstallation();
    const auto w = open();
    bool pressed = false;
    // The window's own handler is copied before it is replaced, and the new one calls the copy.
    // The test thus sees the press and the window still closes as usual.
    const ui::Event close = w->closeButton.onClick;
    w->closeButton.onClick = [&] {
        pressed = true;
        close();
    };
    w->pressEscape();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(w->closed());
    EXPECT_FALSE(w->visible());
}

TEST_F(QqLiveTest, ACloseAskedForDuringARunTakesEffectOnceTheRunHasEnded) {
    struct Case {
        std::string how;
        std::function<void(QqLiveCacheWindow&)> ask;
    };
    const Case cases[] = {
        {"close()", [](QqLiveCacheWindow& w) { w.close(); }},
        {"closeButton", [](QqLiveCacheWindow& w) { w.closeButton.click(); }},
        {"Escape", [](QqLiveCacheWindow& w) { w.pressEscape(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Machine m;
        m.completeInstallation();
        for (int i = 0; i < 5; ++i) m.makeFile(kCache + "\\f" + std::to_string(i) + ".tdl", "x");
        QqLiveCacheWindow w(m, app);
        w.show();
        bool asked = false;
        bool closedInsideTheRun = false;
        // The request is made once, at the first pump. The flag then gathers the state at each
        // pump, the first included, so a close that took effect at any of them would be noticed.
        m.onPump = [&] {
            if (!asked) {
                asked = true;
                c.ask(w);
            }
            closedInsideTheRun = closedInsideTheRun || w.closed();
        };
        w.analyseButton.click();
        m.onPump = nullptr;
        EXPECT_TRUE(asked);
        EXPECT_FALSE(closedInsideTheRun);
        EXPECT_TRUE(w.closed());
        EXPECT_EQ(w.log.lines(), RunLog({5, 5, 0, 0}, {0, 0, 0, 0})) << "the run went on to its end";
    }
}

TEST_F(QqLiveTest, TheChooserOpensTheWindowModallyAndStaysVisibleBehindIt) {
    sys.completeInstallation();
    ChooserWindow chooser(sys, app);
    chooser.show();
    // Both flags start out as the opposite of what is expected, so the test fails if the modal
    // handler is never called.
    bool chooserShown = false;
    bool chooserEnabled = true;
    Lines memo;
    // Stands in for the user while the window is modal. It copies the memo, since the window may
    // be gone once the click returns, and then presses Escape to close it. The cast to a reference
    // throws if the chooser opened some other form.
    platform.onModal = [&](ui::Form& form) {
        chooserShown = chooser.visible();
        chooserEnabled = chooser.enabled();
        auto& window = dynamic_cast<QqLiveCacheWindow&>(form);
        memo = window.log.lines();
        window.pressEscape();
    };
    chooser.qqLiveButton.click();
    EXPECT_TRUE(chooserShown);
    EXPECT_FALSE(chooserEnabled);
    // Disabling the chooser lasts as long as the modal window; it must be usable again once the
    // click has returned.
    EXPECT_TRUE(chooser.enabled());
    EXPECT_EQ(memo, Analysis(kExe));
}

}  // namespace
}  // namespace sorvex
