// sorvex-cli on the test machine: the command line it takes and refuses, the products it finds and
// how, the categories a command names, and the exit codes and output of each command.

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Products.h"
#include "fakes/TestConsole.h"
#include "fakes/TestServices.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace sorvex::cli {
namespace {

using nlohmann::json;
using test::TestConsole;
using test::TestServices;

// The console keeps three outputs apart: plain text in out, the JSON report in data, and messages
// and questions in error. Tests check the unused ones for emptiness too.
struct CliRun {
    int exitCode;
    TestConsole console;
};

// Runs one command in process. The input lines are queued before RunCli starts, and a command that
// asks with nothing queued meets the end of input, which differs from an empty answer.
CliRun RunWith(TestServices& sys, std::vector<std::string> arguments, std::deque<std::string> input = {}) {
    CliRun run{0, {}};
    run.console.input = std::move(input);
    run.exitCode = RunCli(arguments, sys, run.console);
    return run;
}

// ---- the command line

struct UsageCase {
    std::vector<std::string> arguments;
    std::string why;
};

TEST(CliCommandLine, RefusesBadUsageWithExitTwoAndTheCommandsUsageLine) {
    const std::vector<UsageCase> cases = {
        {{}, "no command"},
        {{"sweep"}, "no such command"},
        {{"analyze"}, "no product"},
        {{"analyze", "qq2010"}, "no such product"},
        {{"analyze", "qq2008", "qq2009"}, "two products"},
        {{"analyze", "qq2008", "--category"}, "a category without its name"},
        {{"analyze", "qq2008", "--all"}, "analyze takes no --all"},
        {{"products", "qq2008"}, "products takes no product"},
        {{"clean", "qq2008"}, "clean names no category"},
        {{"clean", "qq2008", "--dry-run", "--yes"}, "clean names no category"},
        {{"clean", "qq2008", "--all", "--force"}, "an unknown option"},
    };
    // No product is laid out on this machine. Exit code 2 rather than 3 therefore shows that the
    // words are judged before the product is looked for.
    TestServices sys;
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun run = RunWith(sys, c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.console.error.find("Usage: sorvex-cli"), std::string::npos) << run.console.error;
        // Usage errors leave both output streams empty, so a script reading a report from them
        // does not take the message for data.
        EXPECT_EQ(run.console.out, "");
        EXPECT_EQ(run.console.data, "");
    }
}

TEST(CliCommandLine, ReadsEachCommandsWords) {
    // The product is accepted in mixed case, and repeated --category options add up in the order
    // given. The number stays text here; ChosenCategories turns it into an index later, when the
    // product's list is known.
    Parsed parsed = ParseCommandLine({"clean", "QQGame", "--category", "1", "--category", "QQ秀缓存文件", "--dry-run", "--json"});
    ASSERT_TRUE(parsed.request) << parsed.text;
    EXPECT_EQ(parsed.request->command, Command::Clean);
    EXPECT_EQ(parsed.request->product, ProductId::QqGame);
    EXPECT_EQ(parsed.request->categories, (std::vector<std::string>{"1", "QQ秀缓存文件"}));
    EXPECT_TRUE(parsed.request->dryRun);
    EXPECT_TRUE(parsed.request->json);
    EXPECT_FALSE(parsed.request->yes);

    parsed = ParseCommandLine({"analyze", "qqlive", "--recommended"});
    ASSERT_TRUE(parsed.request) << parsed.text;
    EXPECT_EQ(parsed.request->command, Command::Analyze);
    EXPECT_EQ(parsed.request->product, ProductId::QqLive);
    EXPECT_TRUE(parsed.request->recommended);
    EXPECT_FALSE(parsed.request->json);
}

TEST(CliCommandLine, HelpIsNoErrorAndGoesToStandardOutput) {
    TestServices sys;
    // The second command line lacks both a product and a category, so --help has to be honoured
    // before those are demanded.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"}, {"clean", "--help"}}) {
        const CliRun run = RunWith(sys, arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.console.out.find("Usage: sorvex-cli"), std::string::npos) << run.console.out;
        EXPECT_EQ(run.console.error, "");
    }
}

// ---- naming categories

TEST(CliCategories, AreNamedAsTheWindowsShowThemOrByNumberFromOne) {
    // The flag marks a recommended category. The middle one is not recommended, so --recommended
    // alone chooses the indexes 0 and 2.
    const std::vector<CategoryChoice> choices = {{"QQ秀缓存文件", true}, {"接收到的图片", false}, {"QQ日志文件", true}};
    struct Case {
        std::vector<std::string> words;
        bool recommended;
        bool all;
        // Indexes count from zero while the words count from one: "3" and "1" give {0, 2}, in list
        // order and not in the order typed.
        std::vector<int> chosen;
        std::string unknown;
    };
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
    // The three ways of choosing are combined as a union: "2" together with recommended gives {0,
    // 1, 2}. A word that fits nothing, such as "0", "4" or the partial name "QQ秀", leaves the
    // choice empty.
    for (const Case& c : cases) {
        Request request;
        request.categories = c.words;
        request.recommended = c.recommended;
        request.all = c.all;
        std::string unknown;
        EXPECT_EQ(ChosenCategories(choices, request, unknown), c.chosen) << testing::PrintToString(c.words);
        // The word that could not be matched is handed back for the message, and stays empty when
        // every word was understood.
        EXPECT_EQ(unknown, c.unknown);
    }
}

// ---- finding the products

const std::string kQq2008 = "C:\\Program Files\\Tencent\\QQ2008";
const std::string kAppData = "C:\\Users\\tester\\AppData\\Roaming";
const std::string kLive = "C:\\Program Files\\Tencent\\QQLive";
const std::string kLiveCache = "C:\\QQLiveCache";

// QQ2008 and QQLive installed; QQ2009 recorded in the registry but its program gone; no QQ Game.
void LayMachine(TestServices& sys) {
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQ", "Install", kQq2008);
    sys.makeFile(kQq2008 + "\\QQ.exe", "exe");
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\QQ2009", "Install", "C:\\QQ2009");
    // The folder exists without QQ.exe in it. A registry entry and a folder are thus not enough
    // for the product to count as found.
    sys.makeFolder("C:\\QQ2009\\Bin");
    sys.setEnvironment("APPDATA", kAppData);
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQlive", "install", kLive);
    sys.makeFile(kLive + "\\QQlive.exe", "exe");
    // QQLive's cache place is read from this file, so the path written here and the folder made
    // below have to agree for the cache to be found.
    sys.makeFile(kAppData + "\\Tencent\\QQLive\\user.ini", "[Cache]\r\nDirectory=" + kLiveCache + "\r\n");
    sys.makeFolder(kLiveCache);
}

TEST(CliProducts, TellsEachProductWhereItLivesAndHowThatWasFound) {
    TestServices sys;
    LayMachine(sys);
    const CliRun run = RunWith(sys, {"products", "--json"});
    EXPECT_EQ(run.exitCode, 0);
    // With --json the report goes to the data stream and the plain stream stays empty; the plain
    // run further down checks the reverse.
    EXPECT_EQ(run.console.out, "");
    const json report = json::parse(run.console.data);
    EXPECT_EQ(report["command"], "products");
    EXPECT_EQ(report["exitCode"], 0);
    // The later checks index this array, so the count has to hold first. The order is fixed:
    // qq2008, qq2009, qqgame, qqlive, whether found or not.
    ASSERT_EQ(report["products"].size(), 4u);

    const json& qq2008 = report["products"][0];
    EXPECT_EQ(qq2008["id"], "qq2008");
    EXPECT_EQ(qq2008["found"], true);
    EXPECT_EQ(qq2008["places"][0]["folder"], kQq2008);
    EXPECT_EQ(qq2008["places"][0]["foundBy"], "registry");
    EXPECT_EQ(qq2008["places"][0]["source"], "HKEY_LOCAL_MACHINE\\SOFTWARE\\TENCENT\\QQ\\Install");

    const json& qq2009 = report["products"][1];
    EXPECT_EQ(qq2009["found"], false);
    EXPECT_EQ(qq2009["problem"], "安装文件夹中没有 Bin\\QQ.exe");

    const json& game = report["products"][2];
    EXPECT_EQ(game["id"], "qqgame");
    EXPECT_EQ(game["found"], false);
    // A product that is not found still names the place searched: the folder is empty, while the
    // source gives the registry value that was asked for.
    EXPECT_EQ(game["places"][0]["folder"], "");
    EXPECT_EQ(game["places"][0]["source"], "HKEY_CURRENT_USER\\Software\\Tencent\\QQGame\\SYS\\GameDirectory");

    const json& live = report["products"][3];
    EXPECT_EQ(live["found"], true);
    // For QQLive the first two places are files, the program and its settings file; only the third
    // is a folder. The key is "folder" in all three cases.
    EXPECT_EQ(live["places"][0]["folder"], kLive + "\\QQlive.exe");
    EXPECT_EQ(live["places"][1]["folder"], kAppData + "\\Tencent\\QQLive\\user.ini");
    EXPECT_EQ(live["places"][2]["folder"], kLiveCache);
    EXPECT_EQ(live["places"][2]["foundBy"], "settingsFile");
}

TEST(CliProducts, PlainOutputNamesEveryProductAndItsFolders) {
    TestServices sys;
    LayMachine(sys);
    const CliRun run = RunWith(sys, {"products"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console.data, "");
    for (const std::string& line : std::vector<std::string>{"QQ2008（qq2008）：已找到", "QQ2009（qq2009）：未找到", "QQ游戏大厅（qqgame）：未找到",
                                    "QQLive（qqlive）：已找到", "installation：" + kQq2008, "来自注册表：HKEY_LOCAL_MACHINE\\SOFTWARE\\TENCENT\\QQ\\Install",
                                    "cache：" + kLiveCache, "来自配置文件：user.ini [Cache] Directory"}) {
        EXPECT_NE(run.console.out.find(line), std::string::npos) << line << "\n" << run.console.out;
    }
}

TEST(CliProducts, AProductNotFoundEndsAnalyzeAndCleanWithExitThree) {
    TestServices sys;
    LayMachine(sys);
    // The clean command is complete, with categories and --yes, so the missing product is the one
    // thing left that can end it.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"analyze", "qqgame"}, {"clean", "qq2009", "--all", "--yes"}}) {
        const CliRun plain = RunWith(sys, arguments);
        EXPECT_EQ(plain.exitCode, 3);
        EXPECT_NE(plain.console.error.find("未找到"), std::string::npos) << plain.console.error;

        // The failing run is repeated with --json, because a script has to find a readable report
        // with the same exit code even when nothing could be done.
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
    // The product is found, so this is a failure of the category alone. It ends with 2 like a
    // usage error, and the message lists the numbers that would have worked.
    const CliRun run = RunWith(sys, {"analyze", "qq2008", "--category", "20"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.console.error.find("没有这个清理项目：20"), std::string::npos) << run.console.error;
    EXPECT_NE(run.console.error.find("19 QQ日志文件"), std::string::npos) << run.console.error;
}

// ---- analyze and clean, through the plan

// QQ2008's cache folder, its login pictures (one spared by name) and a file no category names.
void LayQq2008Junk(TestServices& sys) {
    // The sizes feed the figures below: the cache holds 4 + 6 = 10 bytes and the logo picture 3,
    // together 13 in three files. LogoInfo.dat and readme.txt have to stay out of both totals.
    sys.makeFile(kQq2008 + "\\QQFileCache\\a.dat", "aaaa");
    sys.makeFile(kQq2008 + "\\QQFileCache\\sub\\b.dat", "bbbbbb");
    sys.makeFile(kQq2008 + "\\LoginLogo\\LogoInfo.dat", "keep");
    sys.makeFile(kQq2008 + "\\LoginLogo\\logo.jpg", "jpg");
    sys.makeFile(kQq2008 + "\\readme.txt", "stays");
}

const std::vector<std::string> kQq2008Junk = {kQq2008 + "\\QQFileCache\\a.dat", kQq2008 + "\\QQFileCache\\sub\\b.dat",
                                              kQq2008 + "\\LoginLogo\\logo.jpg"};

bool AllThere(const TestServices& sys, const std::vector<std::string>& paths) {
    return std::all_of(paths.begin(), paths.end(), [&](const std::string& path) { return sys.exists(path); });
}

TEST(CliAnalyze, GivesThePlansFiguresPerCategoryAndWhatItKeepsAndDeletesNothing) {
    TestServices sys;
    LayMachine(sys);
    LayQq2008Junk(sys);
    // One category is named by its text and the other by its number, and the report gives both
    // their names, so the two spellings lead to the same list.
    const CliRun run = RunWith(sys, {"analyze", "qq2008", "--category", "缓存文件", "--category", "9", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.console.error;
    const json report = json::parse(run.console.data);
    ASSERT_EQ(report["categories"].size(), 2u);
    const json& cache = report["categories"][0];
    EXPECT_EQ(cache["number"], 1);
    EXPECT_EQ(cache["name"], "缓存文件");
    EXPECT_EQ(cache["files"], 2);
    EXPECT_EQ(cache["bytes"], 10);
    // Gathered into a set because the order in which a folder lists its entries belongs to the
    // platform.
    std::set<std::string> cachePaths;
    for (const json& file : cache["paths"]) cachePaths.insert(file["path"].get<std::string>());
    EXPECT_EQ(cachePaths, (std::set<std::string>{kQq2008 + "\\QQFileCache\\a.dat", kQq2008 + "\\QQFileCache\\sub\\b.dat"}));
    const json& logo = report["categories"][1];
    EXPECT_EQ(logo["name"], "登陆图片");
    EXPECT_EQ(logo["files"], 1);
    ASSERT_EQ(logo["kept"].size(), 1u);
    EXPECT_EQ(logo["kept"][0]["path"], kQq2008 + "\\LoginLogo\\LogoInfo.dat");
    EXPECT_EQ(logo["kept"][0]["reason"], "keptName");
    EXPECT_EQ(report["planned"]["files"], 3);
    EXPECT_EQ(report["planned"]["bytes"], 13);
    // Analyze shares its figures with clean, so the files are checked on disk as well: the plan
    // must not have touched them.
    EXPECT_TRUE(AllThere(sys, kQq2008Junk));
}

TEST(CliClean, ADryRunListsEveryPlannedFileAndDeletesNothing) {
    TestServices sys;
    LayMachine(sys);
    LayQq2008Junk(sys);
    const CliRun run = RunWith(sys, {"clean", "qq2008", "--all", "--dry-run"});
    ASSERT_EQ(run.exitCode, 0) << run.console.error;
    for (const std::string& path : kQq2008Junk) EXPECT_NE(run.console.out.find(path), std::string::npos) << path;
    EXPECT_NE(run.console.out.find("计划删除：3 个文件，13 字节"), std::string::npos) << run.console.out;
    // A dry run has nothing to confirm. Asking would stall a script that gave no --yes.
    EXPECT_EQ(run.console.linesAsked, 0);
    EXPECT_TRUE(AllThere(sys, kQq2008Junk));
}

TEST(CliClean, AsksBeforeDeletingUnlessToldYes) {
    struct Case {
        std::vector<std::string> arguments;
        std::deque<std::string> input;
        int exitCode;
        bool deleted;
        int linesAsked;
    };
    // "y", "YES" with blanks around it and "是" agree. "n" and an empty line decline, which is an
    // orderly end with 0, while an input that ends without an answer gives 2. With --yes no line
    // is read at all.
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
        SCOPED_TRACE(testing::PrintToString(c.input));
        // A fresh machine for each answer, since a case that deletes would leave the next one
        // nothing to prove.
        TestServices sys;
        LayMachine(sys);
        LayQq2008Junk(sys);
        const CliRun run = RunWith(sys, c.arguments, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.console.error;
        EXPECT_EQ(run.console.linesAsked, c.linesAsked);
        // The question goes to the error stream, apart from the command's output, and appears
        // exactly in the cases where a line is read.
        EXPECT_EQ(run.console.error.find("确定要删除这些文件吗？") != std::string::npos, c.linesAsked > 0);
        for (const std::string& path : kQq2008Junk) EXPECT_EQ(sys.exists(path), !c.deleted) << path;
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
    EXPECT_EQ(report["deleted"]["files"], 3);
    EXPECT_EQ(report["deleted"]["bytes"], 13);
    // This key is present but empty after a full success. A run that is refused because the
    // product is running has no "deleted" key at all.
    EXPECT_TRUE(report["left"].empty());
    for (const std::string& path : kQq2008Junk) EXPECT_FALSE(sys.exists(path)) << path;
    EXPECT_TRUE(sys.exists(kQq2008 + "\\LoginLogo\\LogoInfo.dat"));
    EXPECT_TRUE(sys.exists(kQq2008 + "\\readme.txt"));
}

TEST(CliClean, AFileThatCannotBeDeletedEndsWithExitOneAndIsListedAsLeft) {
    TestServices sys;
    LayMachine(sys);
    LayQq2008Junk(sys);
    // Only the logo picture refuses. It is the single file planned in its category, so the two
    // cache files are what the count of deleted files has to show.
    sys.failDelete(kQq2008 + "\\LoginLogo\\logo.jpg");
    const CliRun run = RunWith(sys, {"clean", "qq2008", "--all", "--yes", "--json"});
    EXPECT_EQ(run.exitCode, 1);
    const json report = json::parse(run.console.data);
    EXPECT_EQ(report["exitCode"], 1);
    EXPECT_EQ(report["deleted"]["files"], 2);
    ASSERT_EQ(report["left"].size(), 1u);
    EXPECT_EQ(report["left"][0]["path"], kQq2008 + "\\LoginLogo\\logo.jpg");
    EXPECT_EQ(report["left"][0]["reason"], "notDeleted");
}

TEST(CliClean, ACacheFolderThatIsADriveRootIsRefusedWithExitFive) {
    TestServices sys;
    LayMachine(sys);
    // Written after LayMachine, so this settings file takes the place of the one that named the
    // proper cache folder. The cache path now comes from outside the program and points at a whole
    // drive.
    sys.makeFile(kAppData + "\\Tencent\\QQLive\\user.ini", "[Cache]\r\nDirectory=C:\\\r\n");
    sys.makeFile("C:\\important.doc", "doc");
    // Both commands go through the same plan, so analyze reports the refusal with the same code,
    // without a clean having to be tried first.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"clean", "qqlive", "--all", "--yes", "--json"}, {"analyze", "qqlive", "--json"}}) {
        const CliRun run = RunWith(sys, arguments);
        EXPECT_EQ(run.exitCode, 5) << arguments[0];
        const json report = json::parse(run.console.data);
        EXPECT_EQ(report["planned"]["files"], 0);
        // The refused root is told as one kept entry of the category. Without it a report of zero
        // planned files would look like an empty cache.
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
    // The second image is spelled QQLive.exe while LayMachine laid QQlive.exe, so a running
    // program has to be recognised without regard to letter case.
    const std::vector<Case> cases = {
        {"qq2008", kQq2008 + "\\QQ.exe"},
        {"qqlive", kLive + "\\QQLive.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        TestServices sys;
        LayMachine(sys);
        // Junk is laid for both products in both cases, so a clean that went ahead in spite of the
        // running program would be seen.
        sys.makeFile(kQq2008 + "\\QQFileCache\\fc0001.dat", "cache");
        sys.makeFile(kLiveCache + "\\film1\\block0001.dat", "cache");
        sys.startProgram(c.image);
        const CliRun run = RunWith(sys, {"clean", c.product, "--all", "--yes", "--json"});
        EXPECT_EQ(run.exitCode, 4);
        const json report = json::parse(run.console.data);
        EXPECT_EQ(report["exitCode"], 4);
        EXPECT_NE(report["message"].get<std::string>().find("正在运行"), std::string::npos);
        // The key is left out rather than set to zero, which lets a reader tell a clean that did
        // not start from one that found nothing.
        EXPECT_FALSE(report.contains("deleted"));
        EXPECT_TRUE(sys.exists(kQq2008 + "\\QQFileCache\\fc0001.dat"));
        EXPECT_TRUE(sys.exists(kLiveCache + "\\film1\\block0001.dat"));
    }
}

}  // namespace
}  // namespace sorvex::cli
