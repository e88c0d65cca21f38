// sorvex-cli on the test machine: the command line it takes and refuses, the products it finds and
// how, the categories a command names, and the exit codes and output of each command.

#include "cli/ByteSize.h"
#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Products.h"
#include "fakes/TestConsole.h"
#include "fakes/TestSchedule.h"
#include "fakes/TestServices.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sorvex::cli {
namespace {

using nlohmann::json;
using test::TestConsole;
using test::TestServices;

// Everything one run leaves behind, kept together so that a test can look at it after the command
// has ended.
struct CliRun {
    int exitCode;
    TestConsole console;
    test::TestTaskScheduler scheduler;
    test::TestRunLog log;
    // Refers to the scheduler and log of this very object, so the object must stay where it is
    // until the run is over.
    Unattended unattended() { return {scheduler, log}; }
};

// For tests that need nothing set on the console beyond its input lines. Tests that lose the
// output, press Ctrl-C or switch on the screen build a CliRun themselves. Leaving input out means
// that a question finds the input already ended.
CliRun RunWith(TestServices& sys, std::vector<std::string> arguments, std::deque<std::string> input = {}) {
    CliRun run{0, {}, {}, {}};
    run.console.input = std::move(input);
    run.exitCode = RunCli(arguments, sys, run.console, run.unattended());
    return run;
}

// ---- the test machine

const std::string kQq2008 = "C:\\Program Files\\Tencent\\QQ2008";
// QQLive's settings file is looked for below this folder, which LayMachine sets as APPDATA.
const std::string kAppData = "C:\\Users\\tester\\AppData\\Roaming";
const std::string kLive = "C:\\Program Files\\Tencent\\QQLive";
// Lies outside the QQLive installation and is known only through the settings file.
const std::string kLiveCache = "C:\\QQLiveCache";

// QQ2008 and QQLive installed; QQ2009 recorded in the registry but its program gone; no QQ Game.
void LayMachine(TestServices& sys) {
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQ", "Install", kQq2008);
    sys.makeFile(kQq2008 + "\\QQ.exe", "exe");
    // QQ2009 has its registry value and a Bin folder but no Bin\QQ.exe. That makes it a product
    // which is recorded and still not found, unlike QQ Game, which has no record at all.
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\QQ2009", "Install", "C:\\QQ2009");
    sys.makeFolder("C:\\QQ2009\\Bin");
    sys.setEnvironment("APPDATA", kAppData);
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQlive", "install", kLive);
    sys.makeFile(kLive + "\\QQlive.exe", "exe");
    // The cache folder is read from the Directory entry of the Cache section. Tests that need
    // another cache folder write this file again.
    sys.makeFile(kAppData + "\\Tencent\\QQLive\\user.ini", "[Cache]\r\nDirectory=" + kLiveCache + "\r\n");
    sys.makeFolder(kLiveCache);
}

// QQ2008's cache folder, its login pictures (one spared by name) and a file no category names.
void LayQq2008Junk(TestServices& sys) {
    // The file sizes are what later totals rest on: 4 and 6 bytes in the cache make 10, and the 3
    // bytes of logo.jpg bring the plan to 3 files and 13 bytes. Changing any of these contents
    // changes the figures expected throughout.
    sys.makeFile(kQq2008 + "\\QQFileCache\\a.dat", "aaaa");
    sys.makeFile(kQq2008 + "\\QQFileCache\\sub\\b.dat", "bbbbbb");
    // Sits in a cleaned folder but is spared by its name, so it must show up as kept and survive
    // every clean.
    sys.makeFile(kQq2008 + "\\LoginLogo\\LogoInfo.dat", "keep");
    sys.makeFile(kQq2008 + "\\LoginLogo\\logo.jpg", "jpg");
    sys.makeFile(kQq2008 + "\\readme.txt", "stays");
}

const std::vector<std::string> kQq2008Junk = {kQq2008 + "\\QQFileCache\\a.dat", kQq2008 + "\\QQFileCache\\sub\\b.dat",
                                              kQq2008 + "\\LoginLogo\\logo.jpg"};

// False as soon as one path is missing. Its negation therefore means that at least one file has
// gone, not that all have.
bool AllThere(const TestServices& sys, const std::vector<std::string>& paths) {
    return std::all_of(paths.begin(), paths.end(), [&](const std::string& path) { return sys.exists(path); });
}

// ---- the command line

struct UsageCase {
    // The words after the program's name, given without --json.
    std::vector<std::string> arguments;
    std::string problem;  // the sentence before the usage line
    std::string command;  // the command the usage line is of; "" for the program's
};

// Used twice, once for plain output and once with --json. Several rows differ from valid commands
// by one word: --all belongs to clean and not to analyze, --fail-above to analyze and not to
// clean, and --dry-run with --yes still does not say what to clean. A category name of blanks
// counts as empty.
const std::vector<UsageCase> kUsageCases = {
    {{}, "缺少命令", ""},
    {{"sweep"}, "没有这个命令：sweep", ""},
    {{"--force"}, "没有这个选项：--force", ""},
    {{"analyze"}, "缺少产品", "analyze"},
    {{"analyze", "qq2010"}, "没有这个产品：qq2010", "analyze"},
    {{"analyze", "qq2008", "qq2009"}, "多余的参数：qq2009", "analyze"},
    {{"analyze", "qq2008", "--category"}, "选项 --category 的值不对", "analyze"},
    {{"analyze", "qq2008", "--all"}, "没有这个选项：--all", "analyze"},
    {{"products", "qq2008"}, "多余的参数：qq2008", "products"},
    {{"clean", "qq2008"}, "clean 需要 --category、--recommended 或 --all", "clean"},
    {{"clean", "qq2008", "--dry-run", "--yes"}, "clean 需要 --category、--recommended 或 --all", "clean"},
    {{"clean", "qq2008", "--all", "--force"}, "没有这个选项：--force", "clean"},
    {{"clean", "qq2008", "--category", "", "--yes"}, "--category 的名称不能为空", "clean"},
    {{"clean", "qq2008", "--category", " \t", "--yes"}, "--category 的名称不能为空", "clean"},
    {{"analyze", "qq2008", "--category", "1", "--category", ""}, "--category 的名称不能为空", "analyze"},
    {{"analyze", "qq2008", "--fail-above", "500XB"}, "--fail-above 的大小不对：500XB", "analyze"},
    {{"analyze", "qq2008", "--fail-above", "-1"}, "--fail-above 的大小不对：-1", "analyze"},
    {{"analyze", "qq2008", "--fail-above"}, "选项 --fail-above 的值不对", "analyze"},
    {{"clean", "qq2008", "--all", "--dry-run", "--fail-above", "1MB"}, "没有这个选项：--fail-above", "clean"},
};

// Whether the text holds a letter sequence of CLI11's own English messages.
bool HasParserEnglish(const std::string& text) {
    // The comparison minds letter case, so both Options and OPTIONS are listed.
    for (const char* word : {"Usage", "required", "Expected", "argument", "not expected", "OPTIONS", "SUBCOMMAND", "Options"})
        if (text.find(word) != std::string::npos) return true;
    return false;
}

TEST(CliCommandLine, RefusesBadUsageWithExitTwoASentenceInChineseAndTheCommandsUsageLine) {
    TestServices sys;
    LayMachine(sys);
    LayQq2008Junk(sys);
    // One machine serves all rows because none of them may change it. The check after the loop
    // then covers them together.
    for (const UsageCase& c : kUsageCases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CliRun run = RunWith(sys, c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        // The usage line starts on a new line after the problem. For analyze it begins with "用法:
        // sorvex-cli analyze"; with no command recognised it names the program alone.
        const std::string usage = "\n用法: sorvex-cli" + (c.command.empty() ? "" : " " + c.command);
        EXPECT_TRUE(run.console.error.starts_with("sorvex-cli: " + c.problem)) << run.console.error;
        EXPECT_NE(run.console.error.find(usage), std::string::npos) << run.console.error;
        EXPECT_FALSE(HasParserEnglish(run.console.error)) << run.console.error;
        // Errors go to standard error alone, so whatever reads standard output gets nothing it
        // could take for a report.
        EXPECT_EQ(run.console.out, "");
        EXPECT_EQ(run.console.data, "");
    }
    EXPECT_TRUE(AllThere(sys, kQq2008Junk));
}

TEST(CliCommandLine, WithJsonAUsageErrorIsADocumentToo) {
    // No product is laid on this machine: these errors are found from the words alone.
    TestServices sys;
    for (const UsageCase& c : kUsageCases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // Right after the command, where no option is waiting for its value.
        std::vector<std::string> arguments = c.arguments;
        // Appended at the end, --json would follow an option that lacks its value. Put second,
        // analyze qq2008 --category becomes analyze --json qq2008 --category and fails for the
        // same reason as before. An empty command line has no first word to go behind, so there it
        // is inserted at the start.
        arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), "--json");
        const CliRun run = RunWith(sys, arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.console.error.find("sorvex-cli: " + c.problem), std::string::npos) << run.console.error;
        const json report = json::parse(run.console.data);
        // Empty when no known command was given, the same rule as for the usage line.
        EXPECT_EQ(report["command"], c.command);
        EXPECT_EQ(report["exitCode"], 2);
        EXPECT_TRUE(report["message"].get<std::string>().starts_with(c.problem)) << report.dump();
        // The products key is there with an empty list, so a reader of the document need not test
        // for it.
        EXPECT_TRUE(report["products"].empty());
    }
}

TEST(CliCommandLine, ReadsEachCommandsWords) {
    // The product is recognised in any letter case. Categories are gathered in the order given and
    // kept as typed, the number 1 included; matching them to real categories comes later, once the
    // product's list is at hand.
    Parsed parsed = ParseCommandLine({"clean", "QQGame", "--category", "1", "--category", "QQ秀缓存文件", "--dry-run", "--json"});
    // request is empty when parsing fails, so the test must stop before reading through it; text
    // then says what went wrong.
    ASSERT_TRUE(parsed.request) << parsed.text;
    EXPECT_EQ(parsed.request->command, Command::Clean);
    EXPECT_EQ(parsed.request->product, ProductId::QqGame);
    EXPECT_EQ(parsed.request->categories, (std::vector<std::string>{"1", "QQ秀缓存文件"}));
    EXPECT_TRUE(parsed.request->dryRun);
    EXPECT_TRUE(parsed.request->json);
    EXPECT_FALSE(parsed.request->yes);
    EXPECT_FALSE(parsed.request->quiet);
    EXPECT_FALSE(parsed.request->summary);

    // The second command line sets the flags the first one left alone, so a flag that is stuck on
    // or off shows in one of the two.
    parsed = ParseCommandLine({"analyze", "qqlive", "--recommended", "--summary", "--quiet"});
    ASSERT_TRUE(parsed.request) << parsed.text;
    EXPECT_EQ(parsed.request->command, Command::Analyze);
    EXPECT_EQ(parsed.request->product, ProductId::QqLive);
    EXPECT_TRUE(parsed.request->recommended);
    EXPECT_TRUE(parsed.request->summary);
    EXPECT_TRUE(parsed.request->quiet);
    EXPECT_FALSE(parsed.request->json);
}

TEST(CliCommandLine, HelpIsInChineseNoErrorAndGoesToStandardOutput) {
    TestServices sys;
    struct Case {
        // Asking for help needs no valid remainder: clean --help names no product and still
        // succeeds.
        std::vector<std::string> arguments;
        std::vector<std::string> shows;
    };
    // The program's help lists its commands, a command's help lists its own options, and
    // --help-all reaches options that belong to the commands, such as --dry-run.
    const std::vector<Case> cases = {
        {{"--help"}, {"用法: sorvex-cli [选项] [命令]", "命令:", "clean", "--version", "显示这段帮助"}},
        {{"clean", "--help"}, {"用法: sorvex-cli clean [选项] [PRODUCT]", "选项:", "--summary", "--quiet", "--yes"}},
        {{"--help-all"}, {"products", "analyze", "--dry-run"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CliRun run = RunWith(sys, c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        // Looked for piece by piece, so the layout of the help can change without breaking the
        // test.
        for (const std::string& text : c.shows) EXPECT_NE(run.console.out.find(text), std::string::npos) << text << "\n" << run.console.out;
        EXPECT_FALSE(HasParserEnglish(run.console.out)) << run.console.out;
        EXPECT_EQ(run.console.error, "");
    }
}

TEST(CliCommandLine, TellsTheProjectsVersion) {
    TestServices sys;
    const CliRun run = RunWith(sys, {"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // Compared whole: the name, one space, the version set by the build and a line break, with
    // nothing else that a script would have to strip.
    EXPECT_EQ(run.console.out, std::string("sorvex-cli ") + SORVEX_PROJECT_VERSION + "\n");
    EXPECT_EQ(run.console.error, "");
}

// ---- naming categories

TEST(CliCategories, AreNamedAsTheWindowsShowThemOrByNumberFromOne) {
    // Numbers count from one while chosen holds indexes from zero, so the category numbered 3 is
    // index 2. The flag marks the recommended ones, here the first and the third.
    const std::vector<CategoryChoice> choices = {{"QQ秀缓存文件", true}, {"接收到的图片", false}, {"QQ日志文件", true}};
    struct Case {
        std::vector<std::string> words;
        bool recommended;
        bool all;
        std::vector<int> chosen;
        // The first word that matched nothing; empty here when every word was matched.
        std::string unknown;
    };
    // The result is in list order without repeats, whatever the order of the words: 3 and 1 give 0
    // and 2, and naming the second category by number and by name gives it once. Recommended adds
    // to the words instead of replacing them, so 2 with recommended gives all three. With three
    // categories, 0 and 4 are out of range; 1x is neither a number nor a name, and part of a name
    // is not enough.
    const std::vector<Case> cases = {
        {{"QQ秀缓存文件"}, false, false, {0}, ""},
        {{"qq秀缓存文件"}, false, false, {0}, ""},  // ASCII letters in any case
        {{"3", "1"}, false, false, {0, 2}, ""},
        {{"2", "接收到的图片"}, false, false, {1}, ""},  // once, however often named
        {{}, true, false, {0, 2}, ""},
        {{"2"}, true, false, {0, 1, 2}, ""},
        {{}, false, true, {0, 1, 2}, ""},
        {{"0"}, false, false, {}, "0"},
        {{"4"}, false, false, {}, "4"},
        {{"1x"}, false, false, {}, "1x"},
        {{"QQ秀"}, false, false, {}, "QQ秀"},
    };
    for (const Case& c : cases) {
        Request request;
        request.categories = c.words;
        request.recommended = c.recommended;
        request.all = c.all;
        const Choice choice = ChosenCategories(choices, request);
        EXPECT_EQ(choice.chosen, c.chosen) << testing::PrintToString(c.words);
        // The dash stands for no unknown word. An unknown that is set but empty would compare as
        // an empty string and fail, so the two cases stay apart.
        EXPECT_EQ(choice.unknown.value_or("-"), c.unknown.empty() ? "-" : c.unknown);
    }
}

// ---- finding the products

TEST(CliProducts, TellsEachProductWhereItLivesAndHowThatWasFound) {
    TestServices sys;
    LayMachine(sys);
    const CliRun run = RunWith(sys, {"products", "--json"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console.out, "");
    const json report = json::parse(run.console.data);
    EXPECT_EQ(report["command"], "products");
    EXPECT_EQ(report["exitCode"], 0);
    // The products are read by position below. All four are listed whether found or not, in the
    // order qq2008, qq2009, qqgame, qqlive.
    ASSERT_EQ(report["products"].size(), 4u);

    const json& qq2008 = report["products"][0];
    EXPECT_EQ(qq2008["id"], "qq2008");
    EXPECT_EQ(qq2008["found"], true);
    EXPECT_EQ(qq2008["places"][0]["folder"], kQq2008);
    EXPECT_EQ(qq2008["places"][0]["foundBy"], "registry");
    // The source names the root, the key and the value together, so a user can look it up in the
    // registry.
    EXPECT_EQ(qq2008["places"][0]["source"], "HKEY_LOCAL_MACHINE\\SOFTWARE\\TENCENT\\QQ\\Install");

    const json& qq2009 = report["products"][1];
    EXPECT_EQ(qq2009["found"], false);
    // The registry record alone does not make a product found. The problem tells which file was
    // missing from the folder it names.
    EXPECT_EQ(qq2009["problem"], "安装文件夹中没有 Bin\\QQ.exe");

    const json& game = report["products"][2];
    EXPECT_EQ(game["id"], "qqgame");
    EXPECT_EQ(game["found"], false);
    // Nothing was found, but the place is still listed with its source, which tells the user where
    // the program looked.
    EXPECT_EQ(game["places"][0]["folder"], "");
    EXPECT_EQ(game["places"][0]["source"], "HKEY_CURRENT_USER\\Software\\Tencent\\QQGame\\SYS\\GameDirectory");

    const json& live = report["products"][3];
    EXPECT_EQ(live["found"], true);
    // For QQLive this is the path of the program file, and the next entry is that of the settings
    // file; only the third names a folder.
    EXPECT_EQ(live["places"][0]["folder"], kLive + "\\QQlive.exe");
    EXPECT_EQ(live["places"][1]["folder"], kAppData + "\\Tencent\\QQLive\\user.ini");
    EXPECT_EQ(live["places"][2]["folder"], kLiveCache);
    // The third place rests on the second: without user.ini there would be no entry to take the
    // cache folder from.
    EXPECT_EQ(live["places"][2]["foundBy"], "settingsFile");
}

TEST(CliProducts, PlainOutputNamesEveryProductAndItsFolders) {
    TestServices sys;
    LayMachine(sys);
    const CliRun run = RunWith(sys, {"products"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console.data, "");
    // Each product is shown by its display name and by the id that the command line takes, so this
    // output tells a user what to type.
    for (const std::string& line : std::vector<std::string>{"QQ2008（qq2008）：已找到", "QQ2009（qq2009）：未找到", "QQ游戏大厅（qqgame）：未找到",
                                    "QQLive（qqlive）：已找到", "installation：" + kQq2008, "来自注册表：HKEY_LOCAL_MACHINE\\SOFTWARE\\TENCENT\\QQ\\Install",
                                    "cache：" + kLiveCache, "来自配置文件：user.ini [Cache] Directory"}) {
        EXPECT_NE(run.console.out.find(line), std::string::npos) << line << "\n" << run.console.out;
    }
}

TEST(CliProducts, AProductNotFoundEndsAnalyzeAndCleanWithExitThree) {
    TestServices sys;
    LayMachine(sys);
    // Two ways of not being found end alike: QQ Game has no registry value, while QQ2009 has one
    // but lacks its program.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"analyze", "qqgame"}, {"clean", "qq2009", "--all", "--yes"}}) {
        const CliRun plain = RunWith(sys, arguments);
        EXPECT_EQ(plain.exitCode, 3);
        EXPECT_NE(plain.console.error.find("未找到"), std::string::npos) << plain.console.error;

        // The same failure with --json must carry the exit code in the document too, not only in
        // the process result.
        std::vector<std::string> withJson = arguments;
        withJson.push_back("--json");
        const CliRun data = RunWith(sys, withJson);
        EXPECT_EQ(data.exitCode, 3);
        EXPECT_EQ(json::parse(data.console.data)["exitCode"], 3);
    }
}

TEST(CliProducts, AnUnknownCategoryIsBadUsageThatListsTheProductsCategories) {
    TestServices sys;
    LayMachine(sys);
    // The list ends at 19, so 20 is the first number past it. Whether a number is valid depends on
    // the product, which is why this is found after the product and not by the parser.
    const CliRun run = RunWith(sys, {"analyze", "qq2008", "--category", "20"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.console.error.find("没有这个清理项目：20"), std::string::npos) << run.console.error;
    // The last category's line is checked, which shows that the list is given up to its end.
    EXPECT_NE(run.console.error.find("19 QQ日志文件"), std::string::npos) << run.console.error;
}

// ---- analyze and clean, through the plan

TEST(CliAnalyze, GivesThePlansFiguresPerCategoryAndWhatItKeepsAndDeletesNothing) {
    TestServices sys;
    LayMachine(sys);
    LayQq2008Junk(sys);
    // One category is named by its title and the other by its number; the report gives both with
    // number and title.
    const CliRun run = RunWith(sys, {"analyze", "qq2008", "--category", "缓存文件", "--category", "9", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.console.error;
    const json report = json::parse(run.console.data);
    ASSERT_EQ(report["categories"].size(), 2u);
    const json& cache = report["categories"][0];
    EXPECT_EQ(cache["number"], 1);
    EXPECT_EQ(cache["name"], "缓存文件");
    EXPECT_EQ(cache["files"], 2);
    // 4 bytes of a.dat and 6 of sub\b.dat: files in subfolders count towards the category.
    EXPECT_EQ(cache["bytes"], 10);
    // Gathered in a set, so the test does not depend on the order in which the folder is read.
    std::set<std::string> cachePaths;
    for (const json& file : cache["paths"]) cachePaths.insert(file["path"].get<std::string>());
    EXPECT_EQ(cachePaths, (std::set<std::string>{kQq2008 + "\\QQFileCache\\a.dat", kQq2008 + "\\QQFileCache\\sub\\b.dat"}));
    const json& logo = report["categories"][1];
    EXPECT_EQ(logo["name"], "登陆图片");
    EXPECT_EQ(logo["files"], 1);
    ASSERT_EQ(logo["kept"].size(), 1u);
    EXPECT_EQ(logo["kept"][0]["path"], kQq2008 + "\\LoginLogo\\LogoInfo.dat");
    // The file is named together with the reason for sparing it, and it is not counted in the
    // category's files.
    EXPECT_EQ(logo["kept"][0]["reason"], "keptName");
    EXPECT_EQ(report["planned"]["files"], 3);
    // 10 bytes of cache and 3 of the picture; the spared file adds nothing.
    EXPECT_EQ(report["planned"]["bytes"], 13);
    EXPECT_TRUE(AllThere(sys, kQq2008Junk));
}

// An empty bytes stands for a text that must be refused, which is different from a size of zero.
struct SizeCase {
    std::string text;
    std::optional<std::int64_t> bytes;
};

TEST(CliSizes, AreBytesOrUnitsOf1024InAnyLetterCaseWithAnExactFraction) {
    // Fractions are scaled by the unit and then cut down to whole bytes: 1.001KB is 1025.024 and
    // gives 1025, and 0.3B gives 0. The upper limit is the largest signed 64-bit value. 8388608TB
    // is 2 to the 23rd times 2 to the 40th, that is 2 to the 63rd, one more than fits, so it is
    // refused and not wrapped around; 8388607TB still fits. Blanks are taken around the text and
    // before the unit, not inside it.
    const std::vector<SizeCase> cases = {
        {"0", 0},
        {"4096", 4096},
        {"12b", 12},
        {"1KB", 1024},
        {"1kib", 1024},
        {"500MB", 500LL << 20},
        {"500 MB", 500LL << 20},
        {" 2GiB ", 2LL << 30},
        {"1.5GB", 3LL << 29},
        {"0.5KB", 512},
        {"1.001KB", 1025},
        {"0.000001TB", 1099511},
        {"0.0000009TB", 0},
        {"0.3B", 0},
        {"1TB", 1LL << 40},
        {"8388607TB", 8388607LL << 40},
        {"8388608TB", std::nullopt},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"MB", std::nullopt},
        {".", std::nullopt},
        {"-1MB", std::nullopt},
        {"1.2.3MB", std::nullopt},
        {"1PB", std::nullopt},
        {"1 M B", std::nullopt},
        {"0x10", std::nullopt},
    };
    // An optional compares equal when both sides are empty or both hold the same number, so one
    // check covers accepted and refused texts.
    for (const SizeCase& c : cases) EXPECT_EQ(ParseByteSize(c.text), c.bytes) << "[" << c.text << "]";
}

TEST(CliAnalyze, FailAboveEndsWithExitEightOnlyWhenThePlanFreesMoreAndTheDocumentSaysBothFigures) {
    struct Case {
        // As typed on the command line, so the reading of units is tested along with the
        // comparison.
        std::string threshold;
        int exitCode;
        // The threshold in bytes as the report gives it back: 0.01KB is 10.24 and appears as 10.
        std::int64_t bytes;
    };
    // The plan frees 13 bytes.
    for (const Case& c : {Case{"12", 8, 12}, Case{"13", 0, 13}, Case{"0.01KB", 8, 10}, Case{"1KB", 0, 1024}}) {
        // The plan must free strictly more than the threshold: 13 bytes pass a threshold of 13 and
        // exceed one of 12. The code 8 is a finding about the plan, not a failure, so the report
        // stays complete in both cases.
        TestServices sys;
        LayMachine(sys);
        LayQq2008Junk(sys);
        const CliRun run = RunWith(sys, {"analyze", "qq2008", "--summary", "--fail-above", c.threshold, "--json"});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.threshold << run.console.error;
        const json report = json::parse(run.console.data);
        EXPECT_EQ(report["exitCode"], c.exitCode);
        EXPECT_EQ(report["planned"]["bytes"], 13);
        EXPECT_EQ(report["failAbove"]["bytes"], c.bytes);
        EXPECT_EQ(report["failAbove"]["exceeded"], c.exitCode == 8);
        // The message is there only when the threshold is exceeded; otherwise the key is missing
        // altogether, and a reader has to test for it.
        EXPECT_EQ(report.contains("message"), c.exitCode == 8) << report.dump();
        EXPECT_TRUE(AllThere(sys, kQq2008Junk));

        // The machine can be used again because analyze deleted nothing. This second run checks
        // the plain output, which names the threshold in bytes whether or not it was exceeded.
        const CliRun plain = RunWith(sys, {"analyze", "qq2008", "--fail-above", c.threshold});
        EXPECT_EQ(plain.exitCode, c.exitCode);
        EXPECT_NE(plain.console.out.find("界限：" + std::to_string(c.bytes) + " 字节"), std::string::npos) << plain.console.out;
    }
}

TEST(CliAnalyze, FailAboveOnAProductNotFoundIsExitThree) {
    TestServices sys;
    LayMachine(sys);
    // Not being found comes before the threshold: with no product there is no plan to compare, so
    // the result is 3 and neither 0 nor 8.
    const CliRun run = RunWith(sys, {"analyze", "qqgame", "--fail-above", "0", "--json"});
    EXPECT_EQ(run.exitCode, 3);
}

TEST(CliClean, ADryRunListsEveryPlannedFileAndDeletesNothing) {
    TestServices sys;
    LayMachine(sys);
    LayQq2008Junk(sys);
    // --yes is left out on purpose. A dry run has nothing to confirm, so it must not ask, and with
    // no input waiting a question would end it with 2.
    const CliRun run = RunWith(sys, {"clean", "qq2008", "--all", "--dry-run"});
    ASSERT_EQ(run.exitCode, 0) << run.console.error;
    for (const std::string& path : kQq2008Junk) EXPECT_NE(run.console.out.find(path), std::string::npos) << path;
    // The wording speaks of a plan, which keeps a dry run apart from the report of a real
    // deletion.
    EXPECT_NE(run.console.out.find("计划删除：3 个文件，13 字节"), std::string::npos) << run.console.out;
    EXPECT_EQ(run.console.linesAsked, 0);
    EXPECT_TRUE(AllThere(sys, kQq2008Junk));
}

TEST(CliClean, AsksBeforeDeletingUnlessToldYes) {
    struct Case {
        std::vector<std::string> arguments;
        std::deque<std::string> input;
        int exitCode;
        bool deleted;
        // How many answers were asked for. It separates a clean that went ahead on its own from
        // one that was allowed to.
        int linesAsked;
    };
    // Blanks around the answer and its letter case do not matter, and 是 counts as yes. An empty
    // line means no, so pressing Enter deletes nothing and ends with 0, as declining is no error.
    // Input that has ended is different: nobody answered, so the command fails with 2.
    const std::vector<Case> cases = {
        {{"clean", "qq2008", "--all"}, {"y"}, 0, true, 1},
        {{"clean", "qq2008", "--all"}, {" YES "}, 0, true, 1},
        {{"clean", "qq2008", "--all"}, {"是"}, 0, true, 1},
        {{"clean", "qq2008", "--all"}, {"n"}, 0, false, 1},
        {{"clean", "qq2008", "--all"}, {""}, 0, false, 1},
        {{"clean", "qq2008", "--all"}, {}, 2, false, 1},  // the input ended: a script without --yes
        {{"clean", "qq2008", "--all", "--yes"}, {}, 0, true, 0},
    };
    for (const Case& c : cases) {
        // The answers are traced rather than the arguments, which are the same in all rows but the
        // last.
        SCOPED_TRACE(testing::PrintToString(c.input));
        TestServices sys;
        LayMachine(sys);
        LayQq2008Junk(sys);
        const CliRun run = RunWith(sys, c.arguments, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.console.error;
        EXPECT_EQ(run.console.linesAsked, c.linesAsked);
        // The question goes to standard error, so it cannot mix with a report on standard output.
        EXPECT_EQ(run.console.error.find("确定要删除这些文件吗？") != std::string::npos, c.linesAsked > 0);
        for (const std::string& path : kQq2008Junk) EXPECT_EQ(sys.exists(path), !c.deleted) << path;
        // Checked in every row: a yes covers the plan and nothing beyond it.
        EXPECT_TRUE(sys.exists(kQq2008 + "\\LoginLogo\\LogoInfo.dat"));
        EXPECT_TRUE(sys.exists(kQq2008 + "\\readme.txt"));
    }
}

TEST(CliClean, DeletesExactlyThePlanAndReportsIt) {
    TestServices sys;
    LayMachine(sys);
    LayQq2008Junk(sys);
    const CliRun run = RunWith(sys, {"clean", "qq2008", "--all", "--yes", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.console.error;
    const json report = json::parse(run.console.data);
    // The same figures the dry run gives for this machine: what was planned is what went.
    EXPECT_EQ(report["deleted"]["files"], 3);
    EXPECT_EQ(report["deleted"]["bytes"], 13);
    // The spared LogoInfo.dat is not listed here: left is for what should have gone and did not.
    EXPECT_TRUE(report["left"].empty());
    for (const std::string& path : kQq2008Junk) EXPECT_FALSE(sys.exists(path)) << path;
    EXPECT_TRUE(sys.exists(kQq2008 + "\\LoginLogo\\LogoInfo.dat"));
    EXPECT_TRUE(sys.exists(kQq2008 + "\\readme.txt"));
}

TEST(CliClean, AFileThatCannotBeDeletedEndsWithExitOneAndIsListedAsLeft) {
    TestServices sys;
    LayMachine(sys);
    LayQq2008Junk(sys);
    // One of the three planned files refuses to go. The run must carry on with the others, delete
    // them and end with 1.
    sys.failDelete(kQq2008 + "\\LoginLogo\\logo.jpg");
    const CliRun run = RunWith(sys, {"clean", "qq2008", "--all", "--yes", "--json"});
    EXPECT_EQ(run.exitCode, 1);
    const json report = json::parse(run.console.data);
    EXPECT_EQ(report["exitCode"], 1);
    EXPECT_EQ(report["deleted"]["files"], 2);
    // Exactly one entry is read by position below.
    ASSERT_EQ(report["left"].size(), 1u);
    EXPECT_EQ(report["left"][0]["path"], kQq2008 + "\\LoginLogo\\logo.jpg");
    EXPECT_EQ(report["left"][0]["reason"], "notDeleted");
}

// Every file of the folder went, and the folder stayed: it is what the report names as left.
TEST(CliClean, AFolderThatCannotBeRemovedOnceEmptiedEndsWithExitOneAndIsListedAsLeft) {
    TestServices sys;
    LayMachine(sys);
    LayQq2008Junk(sys);
    const std::string sub = kQq2008 + "\\QQFileCache\\sub";
    // failRemove concerns the folder itself, so b.dat inside it can still be deleted; this is what
    // separates the case from a file that refuses.
    sys.failRemove(sub);
    const CliRun run = RunWith(sys, {"clean", "qq2008", "--all", "--yes", "--json"});
    EXPECT_EQ(run.exitCode, 1) << run.console.data;
    const json report = json::parse(run.console.data);
    // The rest makes sense only if the folder did stay.
    ASSERT_TRUE(sys.exists(sub));
    EXPECT_FALSE(sys.exists(sub + "\\b.dat"));
    bool subLeft = false;
    int filesLeft = 0;
    for (const json& left : report["left"]) {
        // An entry for something already gone would send the user looking for nothing, so each
        // path is checked on the disk.
        EXPECT_TRUE(sys.exists(left["path"].get<std::string>())) << left.dump();
        EXPECT_EQ(left["reason"], "notDeleted") << left.dump();
        if (left["path"] == sub) subLeft = true;
        else ++filesLeft;
    }
    EXPECT_TRUE(subLeft) << report["left"].dump();
    // Each of the three planned files must be accounted for once, as deleted or as left. The sum
    // is checked and not the two numbers, so the test does not fix how many went. The folder
    // itself is no file and is not counted.
    EXPECT_EQ(report["deleted"]["files"].get<int>() + filesLeft, 3);
}

TEST(CliClean, ALinkThatCannotBeRemovedEndsWithExitOneAndIsListedAsLeft) {
    TestServices sys;
    LayMachine(sys);
    LayQq2008Junk(sys);
    const std::string link = kQq2008 + "\\QQFileCache\\elsewhere";
    sys.makeFile("C:\\Elsewhere\\mine.doc", "mine");
    // The link lies inside the cache and points to a folder outside it that holds a user's file.
    // Cleaning may remove the link but must not follow it.
    sys.makeFolderLink(link, "C:\\Elsewhere");
    sys.failRemove(link);
    const CliRun run = RunWith(sys, {"clean", "qq2008", "--all", "--yes", "--json"});
    EXPECT_EQ(run.exitCode, 1) << run.console.data;
    const json report = json::parse(run.console.data);
    // The refusal stops the sweep of its folder, so the cache's files may stay too: each is named.
    int filesLeft = 0;
    // Set only when the link is listed with its own reason; an entry under any other reason leaves
    // it false.
    bool linkLeft = false;
    for (const json& left : report["left"]) {
        EXPECT_TRUE(sys.exists(left["path"].get<std::string>())) << left.dump();
        if (left["path"] == link) {
            // The link is given as folderLink and not as notDeleted, so a reader can tell that
            // what stayed is a link.
            linkLeft = left["reason"] == "folderLink";
        } else {
            EXPECT_EQ(left["reason"], "notDeleted");
            ++filesLeft;
        }
    }
    EXPECT_TRUE(linkLeft) << report["left"].dump();
    // The link counts neither as a file left nor as one deleted, so the three planned files alone
    // must add up.
    EXPECT_EQ(report["deleted"]["files"].get<int>() + filesLeft, 3);
    // The file behind the link is no part of the plan and must be there whatever became of the
    // link.
    EXPECT_TRUE(sys.exists("C:\\Elsewhere\\mine.doc"));
}

TEST(CliClean, ACacheFolderThatIsADriveRootIsRefusedWithExitFive) {
    TestServices sys;
    LayMachine(sys);
    // Writes the settings file anew with the root of drive C as the cache. Taken at its word,
    // --all would clean the whole drive.
    sys.makeFile(kAppData + "\\Tencent\\QQLive\\user.ini", "[Cache]\r\nDirectory=C:\\\r\n");
    sys.makeFile("C:\\important.doc", "doc");
    // analyze is refused as well, so the user learns of it before trying to clean. Neither command
    // puts a file into the plan.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"clean", "qqlive", "--all", "--yes", "--json"}, {"analyze", "qqlive", "--json"}}) {
        const CliRun run = RunWith(sys, arguments);
        EXPECT_EQ(run.exitCode, 5) << arguments[0];
        const json report = json::parse(run.console.data);
        EXPECT_EQ(report["planned"]["files"], 0);
        // The refused folder is listed as kept with the reason protected, so the report tells why
        // nothing was planned.
        ASSERT_EQ(report["categories"][0]["kept"].size(), 1u);
        EXPECT_EQ(report["categories"][0]["kept"][0]["reason"], "protected");
    }
    EXPECT_TRUE(sys.exists("C:\\important.doc"));
}

TEST(CliClean, RefusesWithExitFourWhileTheProductRunsFromItsFolderAndDeletesNothing) {
    struct Case {
        std::string product;
        std::string image;  // the running program's file
    };
    // The program laid on the machine is spelled QQlive.exe and the running one QQLive.exe, so the
    // match must not depend on letter case.
    const std::vector<Case> cases = {
        {"qq2008", kQq2008 + "\\QQ.exe"},
        {"qqlive", kLive + "\\QQLive.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        TestServices sys;
        LayMachine(sys);
        // Both products get junk in each pass, so the checks below can be the same for either one.
        sys.makeFile(kQq2008 + "\\QQFileCache\\fc0001.dat", "cache");
        sys.makeFile(kLiveCache + "\\film1\\block0001.dat", "cache");
        sys.startProgram(c.image);
        const CliRun run = RunWith(sys, {"clean", c.product, "--all", "--yes", "--json"});
        EXPECT_EQ(run.exitCode, 4);
        const json report = json::parse(run.console.data);
        EXPECT_EQ(report["exitCode"], 4);
        EXPECT_NE(report["message"].get<std::string>().find("正在运行"), std::string::npos);
        // No deletion was begun, so the key is missing. A count of zero would read as a run that
        // found nothing to delete.
        EXPECT_FALSE(report.contains("deleted"));
        EXPECT_TRUE(sys.exists(kQq2008 + "\\QQFileCache\\fc0001.dat"));
        EXPECT_TRUE(sys.exists(kLiveCache + "\\film1\\block0001.dat"));
    }
}

// ---- what a script can trust: a lost report, a stop, a summary

TEST(CliOutput, AReportThatCannotBeWrittenEndsWithExitSevenAfterTheWorkAndStandardErrorSaysWhatWent) {
    struct Case {
        std::vector<std::string> arguments;
        // Whether files really go, in which case standard error has to say so, since the report
        // that should tell it is lost.
        bool deletes;
    };
    // Reports, version and help all go through standard output, so losing it ends each of them
    // with 7, even those that would otherwise succeed.
    const std::vector<Case> cases = {
        {{"clean", "qq2008", "--all", "--yes", "--json"}, true},
        {{"clean", "qq2008", "--all", "--yes"}, true},
        {{"analyze", "qq2008", "--json"}, false},
        {{"products"}, false},
        {{"--version"}, false},
        {{"clean", "--help"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        TestServices sys;
        LayMachine(sys);
        LayQq2008Junk(sys);
        // Built by hand because the console has to be told to lose its output before the command
        // starts.
        CliRun run{0, {}, {}, {}};
        run.console.outputLost = true;
        run.exitCode = RunCli(c.arguments, sys, run.console, run.unattended());
        EXPECT_EQ(run.exitCode, 7);
        EXPECT_NE(run.console.error.find("无法写出报告"), std::string::npos) << run.console.error;
        // Must hold both ways: the cleaning rows name the count and the bytes, and the others must
        // not claim a deletion.
        EXPECT_EQ(run.console.error.find("已删除 3 个文件，13 字节") != std::string::npos, c.deletes) << run.console.error;
        for (const std::string& path : kQq2008Junk) EXPECT_EQ(sys.exists(path), !c.deletes) << "the deletion is not undone";
    }
}

TEST(CliOutput, AUsageErrorWhoseDocumentCannotBeWrittenEndsWithExitSeven) {
    TestServices sys;
    CliRun run{0, {}, {}, {}};
    run.console.outputLost = true;
    // Two things go wrong at once. The lost document decides the exit code, 7 instead of 2, but
    // standard error names both.
    run.exitCode = RunCli({"analyze", "qq2010", "--json"}, sys, run.console, run.unattended());
    EXPECT_EQ(run.exitCode, 7);
    EXPECT_NE(run.console.error.find("没有这个产品：qq2010"), std::string::npos) << run.console.error;
    EXPECT_NE(run.console.error.find("无法写出报告"), std::string::npos) << run.console.error;
}

TEST(CliStop, CtrlCBeforeTheDeletingRunDeletesNothingAndEndsWithExitSix) {
    struct Case {
        std::string when;
        std::vector<std::string> arguments;
        bool atTheQuestion;
    };
    // The first row has --yes and is stopped before any question; the second is stopped while the
    // question is open. Neither has reached a deletion.
    const std::vector<Case> cases = {
        {"while the plan is made", {"clean", "qq2008", "--all", "--yes", "--json"}, false},
        {"at the question", {"clean", "qq2008", "--all", "--json"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        TestServices sys;
        LayMachine(sys);
        LayQq2008Junk(sys);
        CliRun run{0, {}, {}, {}};
        // The answer waiting is yes, so in the second row the files stay because of the stop and
        // not because of a refusal.
        run.console.input = {"y"};
        // interrupt is set only while the command listens for Ctrl-C, and calling an empty
        // std::function throws, hence the test before the call.
        const auto pressCtrlC = [&run] {
            if (run.console.interrupt) run.console.interrupt();
        };
        if (c.atTheQuestion) {
            run.console.onAsked = pressCtrlC;
        } else {
            // onPump is called again and again during the work, so the first call after the
            // command begins to listen already stops it.
            sys.onPump = pressCtrlC;
        }
        run.exitCode = RunCli(c.arguments, sys, run.console, run.unattended());
        // Taken away before run goes out of scope: the lambda holds a reference to it, and sys
        // outlives it.
        sys.onPump = nullptr;
        EXPECT_EQ(run.exitCode, 6);
        const json report = json::parse(run.console.data);
        EXPECT_EQ(report["exitCode"], 6);
        EXPECT_NE(report["message"].get<std::string>().find("已中断"), std::string::npos) << report.dump();
        // A stopped command that deleted nothing leaves the key out, as the refusal for a running
        // product does.
        EXPECT_FALSE(report.contains("deleted"));
        EXPECT_TRUE(AllThere(sys, kQq2008Junk));
        EXPECT_FALSE(run.console.interrupt) << "Ctrl-C was still taken once the program had done";
    }
}

TEST(CliStop, CtrlCDuringTheDeletingRunStopsItAtTheNextEntryAndTheReportNamesWhatWasNotReached) {
    TestServices sys;
    LayMachine(sys);
    LayQq2008Junk(sys);
    CliRun run{0, {}, {}, {}};
    // Pressed once the first planned file has gone.
    sys.onPump = [&] {
        // The second condition holds the key press back until a planned file is missing, which
        // puts the stop after the first deletion and before the second.
        if (run.console.interrupt && !AllThere(sys, kQq2008Junk)) run.console.interrupt();
    };
    run.exitCode = RunCli({"clean", "qq2008", "--all", "--yes", "--json"}, sys, run.console, run.unattended());
    sys.onPump = nullptr;
    EXPECT_EQ(run.exitCode, 6);
    const json report = json::parse(run.console.data);
    EXPECT_EQ(report["exitCode"], 6);
    // Deletion is not undone by a stop: the file that went is reported and the other two remain.
    EXPECT_EQ(report["deleted"]["files"], 1) << "nothing more went after the stop";
    std::set<std::string> left;
    for (const json& line : report["left"]) {
        // The reason stopped sets files never reached apart from those that were tried and refused
        // to go.
        EXPECT_EQ(line["reason"], "stopped") << line.dump();
        left.insert(line["path"].get<std::string>());
    }
    // Read from the disk and not from the report, so the comparison shows that the report names
    // exactly the files that remain. Which file goes first is not fixed; only the count is.
    std::set<std::string> stillThere;
    for (const std::string& path : kQq2008Junk)
        if (sys.exists(path)) stillThere.insert(path);
    EXPECT_EQ(left, stillThere);
    EXPECT_EQ(stillThere.size(), 2u);
}

TEST(CliProgress, IsDrawnOnAScreenOnlyAndNotWithQuiet) {
    struct Case {
        bool screen;
        bool quiet;
        bool drawn;
    };
    // Progress needs a screen on standard error and no --quiet; the rows leave out one condition
    // at a time. A redirected standard error would otherwise fill up with redrawn lines.
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << ", quiet " << c.quiet);
        TestServices sys;
        LayMachine(sys);
        LayQq2008Junk(sys);
        CliRun run{0, {}, {}, {}};
        run.console.errorScreen = c.screen;
        std::vector<std::string> arguments = {"clean", "qq2008", "--all", "--yes", "--json"};
        if (c.quiet) arguments.push_back("--quiet");
        // The other runs leave the last argument at its default; here it is zero milliseconds.
        run.exitCode = RunCli(arguments, sys, run.console, run.unattended(), std::chrono::milliseconds(0));
        EXPECT_EQ(run.exitCode, 0);
        // Each progress text starts with \r, which returns to the start of the line so that the
        // next text is drawn over it.
        EXPECT_EQ(run.console.error.find("\r正在查看：") != std::string::npos, c.drawn) << run.console.error;
        EXPECT_EQ(run.console.error.find("\r已删除：3 / 3 个文件，13 字节") != std::string::npos, c.drawn) << run.console.error;
        if (c.drawn) {
            // The line drawn last has to be ended, or whatever is written next would run on from
            // it.
            EXPECT_TRUE(run.console.error.ends_with("\n"));
        }
        EXPECT_EQ(json::parse(run.console.data)["deleted"]["files"], 3) << "the document is the same either way";
    }
}

// The test machine with QQ2008's junk laid.
class CliOnQq2008Junk : public testing::Test {
protected:
    // Each test gets a machine of its own, so what one deletes or makes fail is not seen by the
    // next.
    CliOnQq2008Junk() {
        LayMachine(sys);
        LayQq2008Junk(sys);
    }
    TestServices sys;
};

TEST_F(CliOnQq2008Junk, QuietWritesNoPlainReportAndTheExitCodeTells) {
    // A failure is set up on purpose: with no report written, the exit code 1 is what still tells
    // the caller that a file stayed.
    sys.failDelete(kQq2008 + "\\LoginLogo\\logo.jpg");
    const CliRun run = RunWith(sys, {"clean", "qq2008", "--all", "--yes", "--quiet"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.console.out, "");
    // Quiet affects the output only; the files that can be deleted still go.
    EXPECT_FALSE(sys.exists(kQq2008 + "\\QQFileCache\\a.dat"));
}

TEST_F(CliOnQq2008Junk, ASummaryKeepsEveryCategorysFiguresAndDropsTheListOfFiles) {
    // A dry run leaves the files in place, so the runs that follow see the same plan and can be
    // compared with this one.
    const CliRun full = RunWith(sys, {"clean", "qq2008", "--all", "--dry-run", "--json"});
    const CliRun summary = RunWith(sys, {"clean", "qq2008", "--all", "--dry-run", "--summary", "--json"});
    ASSERT_EQ(summary.exitCode, 0) << summary.console.error;
    const json all = json::parse(full.console.data);
    const json brief = json::parse(summary.console.data);
    // The loop below indexes both lists together, so their lengths must agree first.
    ASSERT_EQ(brief["categories"].size(), all["categories"].size());
    for (std::size_t index = 0; index < all["categories"].size(); ++index) {
        const json& category = brief["categories"][index];
        EXPECT_FALSE(category.contains("paths")) << category.dump();
        EXPECT_EQ(category["files"], all["categories"][index]["files"]);
        EXPECT_EQ(category["bytes"], all["categories"][index]["bytes"]);
        // Spared files are still named one by one in a summary; just the list of files to delete
        // is dropped.
        EXPECT_EQ(category["kept"], all["categories"][index]["kept"]);
    }
    EXPECT_EQ(brief["planned"], all["planned"]);

    const CliRun plain = RunWith(sys, {"clean", "qq2008", "--all", "--dry-run", "--summary"});
    // The plain summary leaves the paths out as well but keeps the closing total.
    EXPECT_EQ(plain.console.out.find(kQq2008Junk[0]), std::string::npos) << plain.console.out;
    EXPECT_NE(plain.console.out.find("计划删除：3 个文件，13 字节"), std::string::npos) << plain.console.out;
}

}  // namespace
}  // namespace sorvex::cli
