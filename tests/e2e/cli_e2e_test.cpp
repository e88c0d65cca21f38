// sorvex-cli.exe under Wine on the demo installations: what it finds, the JSON it writes read back,
// its plain text in the console's code page, and its exit codes; its version block, icon and
// manifest. The suite CliScript (a ctest entry and prefix of its own) runs it as a script and a
// person at a console would: on a console of its own (code page 936), with standard output closed,
// full or a broken pipe, Ctrl-C in the middle of a clean, an answer piped in, the progress line.

#include "disk_tally.h"
#include "driver/poll.h"
#include "driver/process.h"
#include "driver/text.h"
#include "driver/unique_handle.h"
#include "installation.h"

#include "platform/win32/ComObjects.h"

#include <windows.h>

#include <taskschd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

struct CliResult {
    DWORD exitCode = 0;
    std::string out;    // the bytes written to standard output
    std::string error;  // the bytes written to standard error
};

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) throw std::runtime_error(std::string(name) + " is not set");
    return value;
}

std::string CliExe() { return FromEnvironment("SORVEX_CLI_EXE"); }

const std::string kQq2008 = "C:\\Program Files\\Tencent\\QQ2008";

std::wstring TempFile(const wchar_t* prefix) {
    wchar_t folder[MAX_PATH];
    wchar_t file[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, prefix, 0, file);
    return file;
}

win32::UniqueFile Inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    win32::UniqueFile handle(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) throw std::runtime_error("cannot open " + e2e::narrow(path));
    return handle;
}

std::string ReadAll(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Where the program's standard output goes: a file read back afterwards, nowhere (closed), a disk
// that is full, or a pipe whose reader has gone.
enum class Output { File, Closed, Full, BrokenPipe };

struct CliOptions {
    std::string input;
    Output output = Output::File;
    bool errorOnScreen = false;  // standard error is this process's console screen, not a file
    // Called once the program has started, while it runs.
    std::function<void(const PROCESS_INFORMATION&)> whileRunning;
};

win32::UniqueFile OutputHandle(Output output, const std::wstring& file) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    switch (output) {
    case Output::File:
        return Inheritable(file, GENERIC_WRITE, CREATE_ALWAYS);
    case Output::Closed:
        return {};
    case Output::Full:
        // Wine's Z: drive is the host's root: its /dev/full takes no byte.
        return Inheritable(L"Z:\\dev\\full", GENERIC_WRITE, OPEN_EXISTING);
    case Output::BrokenPipe: {
        HANDLE reader = nullptr;
        HANDLE writer = nullptr;
        if (!CreatePipe(&reader, &writer, &inherit, 0)) throw std::runtime_error("cannot make a pipe");
        CloseHandle(reader);
        return win32::UniqueFile(writer);
    }
    }
    return {};
}

win32::UniqueFile ConsoleScreen() {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return win32::UniqueFile(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         &inherit, OPEN_EXISTING, 0, nullptr));
}

// Runs sorvex-cli with its standard output and error going to files (or as `options` say) and
// `options.input` as its standard input, and waits for it to end.
CliResult RunCli(const std::vector<std::string>& arguments, const CliOptions& options) {
    const std::wstring outPath = TempFile(L"out");
    const std::wstring errorPath = TempFile(L"err");
    const std::wstring inPath = TempFile(L"in");
    { std::ofstream(inPath.c_str(), std::ios::binary) << options.input; }
    CliResult result;
    {
        const win32::UniqueFile out = OutputHandle(options.output, outPath);
        const win32::UniqueFile error =
            options.errorOnScreen ? ConsoleScreen() : Inheritable(errorPath, GENERIC_WRITE, CREATE_ALWAYS);
        const win32::UniqueFile in = Inheritable(inPath, GENERIC_READ, OPEN_EXISTING);
        std::wstring command = L"\"" + e2e::widen(CliExe()) + L"\"";
        for (const std::string& argument : arguments) command += L" \"" + e2e::widen(argument) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in.get();
        startup.hStdOutput = out.get();
        startup.hStdError = error.get();
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
            throw std::runtime_error("cannot start sorvex-cli");
        const e2e::UniqueHandle processHandle(process.hProcess);
        const e2e::UniqueHandle threadHandle(process.hThread);
        if (options.whileRunning) options.whileRunning(process);
        if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 99);
            throw std::runtime_error("sorvex-cli did not end");
        }
        GetExitCodeProcess(process.hProcess, &result.exitCode);
    }
    if (options.output == Output::File) result.out = ReadAll(outPath);
    if (!options.errorOnScreen) result.error = ReadAll(errorPath);
    for (const std::wstring& path : {outPath, errorPath, inPath}) DeleteFileW(path.c_str());
    return result;
}

CliResult RunCli(const std::vector<std::string>& arguments, const std::string& input = "") {
    return RunCli(arguments, CliOptions{input, Output::File, false, {}});
}

// Bytes in the console's output code page as UTF-8, as a script in this console reads them.
std::string FromConsoleCodePage(const std::string& bytes) {
    const UINT codePage = GetConsoleOutputCP();
    if (codePage == 0 || codePage == CP_UTF8 || bytes.empty()) return bytes;
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
    return e2e::narrow(wide);
}

const json& Place(const json& product, const std::string& role) {
    for (const json& place : product["places"])
        if (place["role"] == role) return place;
    throw std::runtime_error("no place " + role);
}

TEST(CliProducts, FindsAllFourDemoInstallationsAndSaysHow) {
    const CliResult result = RunCli({"products", "--json"});
    ASSERT_EQ(result.exitCode, 0u) << result.error;
    const json report = json::parse(result.out);
    ASSERT_EQ(report["products"].size(), 4u);
    for (const json& product : report["products"]) EXPECT_TRUE(product["found"].get<bool>()) << product.dump();

    const json& qq2008 = Place(report["products"][0], "installation");
    EXPECT_EQ(qq2008["folder"], kQq2008);
    EXPECT_EQ(qq2008["foundBy"], "registry");
    EXPECT_EQ(Place(report["products"][1], "userData")["folder"], "C:\\Tencent Files\\");
    EXPECT_EQ(Place(report["products"][2], "installation")["folder"], "C:\\Program Files\\腾讯游戏\\QQGAME");
    EXPECT_EQ(Place(report["products"][3], "cache")["folder"], "C:\\QQLiveCache");
}

TEST(CliProducts, PlainTextReachesAPipeInTheConsolesCodePage) {
    const CliResult result = RunCli({"products"});
    ASSERT_EQ(result.exitCode, 0u) << result.error;
    const std::string text = FromConsoleCodePage(result.out);
    EXPECT_NE(text.find("QQ游戏大厅（qqgame）：已找到"), std::string::npos) << text;
    EXPECT_NE(text.find("C:\\Program Files\\腾讯游戏\\QQGAME"), std::string::npos) << text;
}

TEST(CliUsage, ABadArgumentEndsWithExitTwoASentenceInChineseAndAUsageLine) {
    const CliResult result = RunCli({"analyze", "qq2010"});
    EXPECT_EQ(result.exitCode, 2u);
    const std::string error = FromConsoleCodePage(result.error);
    EXPECT_NE(error.find("sorvex-cli: 没有这个产品：qq2010"), std::string::npos) << error;
    EXPECT_NE(error.find("用法: sorvex-cli analyze"), std::string::npos) << error;
    EXPECT_EQ(result.out, "");
}

TEST(CliUsage, WithJsonAUsageErrorIsADocumentOnStandardOutput) {
    const CliResult result = RunCli({"clean", "--json", "qq2008", "--force"});
    EXPECT_EQ(result.exitCode, 2u);
    const json report = json::parse(result.out);
    EXPECT_EQ(report["command"], "clean");
    EXPECT_EQ(report["exitCode"], 2);
    EXPECT_EQ(report["message"], "没有这个选项：--force");
}

TEST(CliUsage, ABlankCategoryIsBadUsageAndDeletesNothing) {
    const sorvex::test::TreeDigest laid = e2e::DigestFiles({kQq2008});
    for (const char* blank : {"", " "}) {
        const CliResult result = RunCli({"clean", "qq2008", "--category", blank, "--yes", "--json"});
        EXPECT_EQ(result.exitCode, 2u) << "[" << blank << "]";
        EXPECT_EQ(json::parse(result.out)["exitCode"], 2);
    }
    EXPECT_EQ(e2e::DigestFiles({kQq2008}), laid);
}

TEST(CliAnalyze, FailAboveGivesExitEightAboveThePlansFigureAndZeroAtItAndDeletesNothing) {
    const std::string laid = "C:\\QQLiveCache\\fail-above.dat";
    { std::ofstream(e2e::widen(laid).c_str(), std::ios::binary) << std::string(2048, 'x'); }
    const CliResult plan = RunCli({"analyze", "qqlive", "--summary", "--json"});
    ASSERT_EQ(plan.exitCode, 0u) << plan.error;
    const std::int64_t planned = json::parse(plan.out)["planned"]["bytes"].get<std::int64_t>();
    ASSERT_GE(planned, 2048);

    struct Case {
        std::string threshold;
        DWORD exitCode;
    };
    for (const Case& c : {Case{std::to_string(planned - 1), 8}, Case{std::to_string(planned), 0}, Case{"1KB", 8}}) {
        const CliResult result = RunCli({"analyze", "qqlive", "--summary", "--fail-above", c.threshold, "--json"});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.threshold << result.error;
        const json report = json::parse(result.out);
        EXPECT_EQ(report["exitCode"], c.exitCode);
        EXPECT_EQ(report["planned"]["bytes"], planned);
        EXPECT_EQ(report["failAbove"]["exceeded"], c.exitCode == 8) << report.dump();
    }
    EXPECT_EQ(GetFileAttributesW(e2e::widen(laid).c_str()) != INVALID_FILE_ATTRIBUTES, true) << "analyze deleted";
    DeleteFileW(e2e::widen(laid).c_str());
}

// ---- scheduled cleans, through Wine's Task Scheduler (what it lacks: docs/fleet.md)

// The definition of \\Sorvex\\NAME as the scheduler reads it back through ITaskFolder::GetTask;
// nothing when there is no such task.
std::optional<std::string> RegisteredXml(const std::string& name) {
    const win32::ComApartment apartment;
    win32::UniqueCom<ITaskService> service;
    if (FAILED(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService, service.putVoid())) ||
        FAILED(service->Connect(win32::NoArgument(), win32::NoArgument(), win32::NoArgument(), win32::NoArgument())))
        throw std::runtime_error("no task scheduler");
    win32::UniqueCom<ITaskFolder> folder;
    const win32::UniqueBstr folderPath = win32::Bstr(L"\\Sorvex");
    if (FAILED(service->GetFolder(folderPath.get(), folder.put()))) return std::nullopt;
    win32::UniqueCom<IRegisteredTask> task;
    const win32::UniqueBstr taskName = win32::Bstr(e2e::widen(name));
    if (FAILED(folder->GetTask(taskName.get(), task.put()))) return std::nullopt;
    win32::UniqueBstr xml;
    if (FAILED(task->get_Xml(xml.put()))) throw std::runtime_error("no XML for " + name);
    return e2e::narrow(std::wstring(xml.get(), SysStringLen(xml.get())));
}

// The task's file in the prefix, where the scheduler keeps it.
std::string StoredXml(const std::string& name) {
    return ReadAll(e2e::widen("C:\\windows\\system32\\tasks\\Sorvex\\" + name));
}

TEST(CliSchedule, AddRegistersThroughTheSchedulerRemoveTakesItAwayAndUnknownNamesRegisterNothing) {
    const std::string log = "C:\\清理 日志\\qq 2008.log";
    const CliResult added = RunCli({"schedule", "add", "qq2008", "--category", "缓存文件", "--weekly", "mon", "--time", "03:30",
                                    "--log", log, "--json"});
    ASSERT_EQ(added.exitCode, 0u) << added.error;
    const json report = json::parse(added.out);
    const std::string name = report["tasks"][0]["name"];
    EXPECT_EQ(name, "qq2008-weekly-mon-0330");
    const std::string arguments =
        "clean qq2008 --category 缓存文件 --yes --summary --json --quiet --log \"C:\\清理 日志\\qq 2008.log\"";
    const std::string commandLine = report["tasks"][0]["commandLine"];
    EXPECT_TRUE(commandLine.ends_with("sorvex-cli.exe " + arguments)) << commandLine;

    const std::optional<std::string> xml = RegisteredXml(name);
    ASSERT_TRUE(xml.has_value()) << "not registered";
    const std::string stored = StoredXml(name);
    // Wine keeps the settings and the description; it writes triggers, principal and action empty.
    for (const std::string& part : {std::string("<DisallowStartIfOnBatteries>true</DisallowStartIfOnBatteries>"),
                                    std::string("<StopIfGoingOnBatteries>true</StopIfGoingOnBatteries>"),
                                    std::string("<ExecutionTimeLimit>PT1H</ExecutionTimeLimit>"),
                                    std::string("<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>"),
                                    "<Description>Sorvex: " + arguments + "</Description>"}) {
        EXPECT_NE(xml->find(part), std::string::npos) << part << "\n" << *xml;
        EXPECT_NE(stored.find(part), std::string::npos) << part << "\n" << stored;
    }

    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"schedule", "add", "qq2008", "--category", "没有的项目", "--daily", "--json"},
          {"schedule", "add", "qq2010", "--all", "--daily", "--json"}}) {
        const CliResult result = RunCli(refused);
        EXPECT_EQ(result.exitCode, 2u) << result.error;
        EXPECT_EQ(json::parse(result.out)["exitCode"], 2);
    }
    EXPECT_FALSE(RegisteredXml("qq2008-daily-1200").has_value()) << "a refused schedule was registered";

    const CliResult removed = RunCli({"schedule", "remove", name, "--json"});
    EXPECT_EQ(removed.exitCode, 0u) << removed.error;
    EXPECT_FALSE(RegisteredXml(name).has_value());
    EXPECT_EQ(RunCli({"schedule", "remove", name}).exitCode, 2u) << "removed twice";
}

TEST(CliSchedule, WhatWinesSchedulerLacksEndsWithExitNineNamingTheCall) {
    ASSERT_EQ(RunCli({"schedule", "add", "qqlive", "--all", "--at-logon"}).exitCode, 0u);
    const CliResult listed = RunCli({"schedule", "list", "--json"});
    EXPECT_EQ(listed.exitCode, 9u) << listed.out;
    EXPECT_NE(json::parse(listed.out)["message"].get<std::string>().find("get_Count: 0x80004001"), std::string::npos);
    const CliResult ran = RunCli({"schedule", "run", "qqlive-logon", "--json"});
    EXPECT_EQ(ran.exitCode, 9u) << ran.out;
    EXPECT_NE(json::parse(ran.out)["message"].get<std::string>().find("IRegisteredTask::Run: 0x80004001"), std::string::npos);
    EXPECT_EQ(RunCli({"schedule", "remove", "qqlive-logon"}).exitCode, 0u);
}

// Wine cannot start a task, so the clean a task runs is run here as its action would run it.
TEST(CliSchedule, TheCleanATaskRunsAppendsAValidJsonLineARunToItsLog) {
    const std::string log = "C:\\清理 日志\\qqlive.log";
    CreateDirectoryW(L"C:\\清理 日志", nullptr);
    DeleteFileW(e2e::widen(log).c_str());
    { std::ofstream(L"C:\\QQLiveCache\\scheduled.dat", std::ios::binary) << "cache"; }
    for (int run = 0; run < 2; ++run) {
        const CliResult result = RunCli({"clean", "qqlive", "--all", "--yes", "--summary", "--json", "--quiet", "--log", log});
        ASSERT_EQ(result.exitCode, 0u) << result.error;
    }
    std::istringstream lines(ReadAll(e2e::widen(log)));
    std::vector<json> runs;
    for (std::string line; std::getline(lines, line);) runs.push_back(json::parse(line));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]["command"], "clean");
    EXPECT_GE(runs[0]["deleted"]["bytes"].get<std::int64_t>(), 5);
    EXPECT_EQ(runs[1]["deleted"]["files"], 0);
    EXPECT_EQ(GetFileAttributesW(L"C:\\QQLiveCache\\scheduled.dat"), INVALID_FILE_ATTRIBUTES);
}

TEST(CliUsage, VersionIsTheVersionBlocksFileVersion) {
    const CliResult result = RunCli({"--version"});
    EXPECT_EQ(result.exitCode, 0u) << result.error;
    EXPECT_EQ(result.out, std::string("sorvex-cli ") + SORVEX_PROJECT_VERSION + "\n");
}

// ---- the program file: its version block, icon and manifest

std::wstring ProgramFile(const char* variable) {
    std::string path = FromEnvironment(variable);
    return e2e::widen(path);
}

std::string VersionText(const std::vector<char>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\080403A8\\") + name;
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) return "";
    return e2e::narrow(std::wstring(static_cast<const wchar_t*>(value), length - 1));
}

TEST(CliProgram, HasItsOwnVersionBlockFromTheProjectsNumbers) {
    const std::wstring exe = ProgramFile("SORVEX_CLI_EXE");
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version block";
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const std::string fileVersion = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                    std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                    std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
                                    std::to_string(LOWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(fileVersion, SORVEX_PROJECT_VERSION);
    EXPECT_EQ(VersionText(block, L"FileVersion"), SORVEX_PROJECT_VERSION);
    EXPECT_EQ(VersionText(block, L"ProductVersion"), "2.0.0.0");
    EXPECT_EQ(VersionText(block, L"ProductName"), "Sorvex");
    EXPECT_NE(VersionText(block, L"FileDescription").find("命令行"), std::string::npos);
    EXPECT_EQ(VersionText(block, L"OriginalFilename"), "sorvex-cli.exe");
}

// The bytes of each resource of a type, in the order the module lists them.
using UniqueModule = win32::UniqueAny<HMODULE, &::FreeLibrary>;

std::vector<std::string> Resources(const std::wstring& exe, const wchar_t* type) {
    const UniqueModule module(LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!module) throw std::runtime_error("cannot load " + e2e::narrow(exe));
    struct Found {
        HMODULE module;
        const wchar_t* type;
        std::vector<std::string> bytes;
    } found{module.get(), type, {}};
    EnumResourceNamesW(module.get(), type, [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR context) -> BOOL {
        auto& into = *reinterpret_cast<Found*>(context);
        const HRSRC resource = FindResourceW(into.module, name, into.type);
        const HGLOBAL loaded = resource ? LoadResource(into.module, resource) : nullptr;
        if (loaded != nullptr)
            into.bytes.emplace_back(static_cast<const char*>(LockResource(loaded)), SizeofResource(into.module, resource));
        return TRUE;
    }, reinterpret_cast<LONG_PTR>(&found));
    return found.bytes;
}

TEST(CliProgram, CarriesTheProgramsIconAndAManifestThatAsksForNoElevation) {
    const std::wstring cli = ProgramFile("SORVEX_CLI_EXE");
    const std::vector<std::string> icons = Resources(cli, RT_ICON);
    EXPECT_EQ(icons, Resources(ProgramFile("SORVEX_EXE"), RT_ICON)) << "not Sorvex.exe's icon";
    EXPECT_GE(icons.size(), 3u) << "the icon comes in several sizes";
    const std::vector<std::string> manifests = Resources(cli, RT_MANIFEST);
    ASSERT_EQ(manifests.size(), 1u);
    EXPECT_NE(manifests[0].find("level=\"asInvoker\""), std::string::npos) << manifests[0];
}

// A product's demo installation: the folders its categories lie in, and every file it laid there.
struct DemoProduct {
    std::string id;
    std::vector<std::string> roots;
};

std::string AppData() { return FromEnvironment("APPDATA"); }

std::vector<DemoProduct> DemoProducts() {
    return {
        {"qq2008", {kQq2008}},
        {"qq2009",
         {"C:\\Program Files\\Tencent\\QQ2009", AppData() + "\\Tencent\\QQ", AppData() + "\\Tencent\\Logs",
          AppData() + "\\Tencent\\DeskUpdate", AppData() + "\\Tencent\\Users", "C:\\Tencent Files",
          "C:\\Program Files\\Tencent\\QQMusic\\MusicCache"}},
        {"qqgame", {"C:\\Program Files\\腾讯游戏\\QQGAME"}},
        {"qqlive", {"C:\\Program Files\\Tencent\\QQLive", "C:\\QQLiveCache"}},
    };
}

sorvex::test::TreeDigest Digest(const std::vector<std::string>& roots) {
    sorvex::test::TreeDigest all;
    for (const std::string& root : roots) all.merge(e2e::DigestFiles({root}));
    return all;
}

// The paths of every category's planned files, checking that the figures add up to them.
std::set<std::string> PlannedPaths(const json& report) {
    std::set<std::string> paths;
    std::int64_t files = 0;
    std::int64_t bytes = 0;
    for (const json& category : report["categories"]) {
        std::int64_t categoryBytes = 0;
        for (const json& file : category["paths"]) {
            EXPECT_TRUE(paths.insert(file["path"].get<std::string>()).second) << "planned twice: " << file["path"];
            categoryBytes += file["bytes"].get<std::int64_t>();
        }
        EXPECT_EQ(category["files"].get<std::size_t>(), category["paths"].size()) << category["name"];
        EXPECT_EQ(category["bytes"].get<std::int64_t>(), categoryBytes) << category["name"];
        files += category["files"].get<std::int64_t>();
        bytes += categoryBytes;
    }
    EXPECT_EQ(report["planned"]["files"].get<std::int64_t>(), files);
    EXPECT_EQ(report["planned"]["bytes"].get<std::int64_t>(), bytes);
    return paths;
}

class CliOnDemoProduct : public ::testing::TestWithParam<DemoProduct> {};

TEST_P(CliOnDemoProduct, AnalyzeAndDryRunDeleteNothingAndCleanDeletesExactlyThePlan) {
    const DemoProduct& product = GetParam();
    const sorvex::test::TreeDigest laid = Digest(product.roots);
    ASSERT_FALSE(laid.empty());

    const CliResult analyzed = RunCli({"analyze", product.id, "--json"});
    ASSERT_EQ(analyzed.exitCode, 0u) << analyzed.error;
    const std::set<std::string> planned = PlannedPaths(json::parse(analyzed.out));
    EXPECT_FALSE(planned.empty());
    for (const std::string& path : planned) EXPECT_TRUE(laid.contains(path)) << "planned but never laid: " << path;
    EXPECT_EQ(Digest(product.roots), laid) << "analyze changed the disk";

    const CliResult dryRun = RunCli({"clean", product.id, "--all", "--dry-run", "--json"});
    ASSERT_EQ(dryRun.exitCode, 0u) << dryRun.error;
    const json dryReport = json::parse(dryRun.out);
    EXPECT_EQ(dryReport["dryRun"], true);
    EXPECT_FALSE(dryReport.contains("deleted"));
    EXPECT_EQ(PlannedPaths(dryReport), planned);
    EXPECT_EQ(Digest(product.roots), laid) << "a dry run changed the disk";

    const CliResult cleaned = RunCli({"clean", product.id, "--all", "--yes", "--json"});
    ASSERT_EQ(cleaned.exitCode, 0u) << cleaned.error;
    const json report = json::parse(cleaned.out);
    EXPECT_EQ(PlannedPaths(report), planned);
    EXPECT_EQ(report["deleted"]["files"].get<std::size_t>(), planned.size());
    EXPECT_EQ(report["deleted"]["bytes"], report["planned"]["bytes"]);
    EXPECT_TRUE(report["left"].empty()) << report["left"].dump();
    const auto faults = sorvex::test::DigestFaults(laid, Digest(product.roots), [&](const std::string& path) {
        return planned.contains(path) ? sorvex::test::Fate::Goes : sorvex::test::Fate::Stays;
    });
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Demo, CliOnDemoProduct, ::testing::ValuesIn(DemoProducts()),
                         [](const auto& instance) { return instance.param.id; });

TEST(CliClean, RefusesWithExitFourWhileQq2008RunsFromItsFolder) {
    // The stand-in runs as the installation's own QQ.exe.
    const std::string program = kQq2008 + "\\QQ.exe";
    ASSERT_TRUE(CopyFileW(e2e::widen(FromEnvironment("SORVEX_STAND_IN")).c_str(), e2e::widen(program).c_str(), FALSE));
    e2e::Process qq = e2e::Process::start(program);
    const sorvex::test::TreeDigest laid = e2e::DigestFiles({kQq2008});

    // As a scheduled run makes it: the refusal is logged too.
    const std::string log = "C:\\qq2008 running.log";
    DeleteFileW(e2e::widen(log).c_str());
    const CliResult result = RunCli({"clean", "qq2008", "--all", "--yes", "--summary", "--json", "--quiet", "--log", log});
    EXPECT_EQ(result.exitCode, 4u) << result.error;
    EXPECT_EQ(json::parse(result.out)["exitCode"], 4);
    const std::string logged = ReadAll(e2e::widen(log));
    ASSERT_TRUE(logged.ends_with("\n")) << logged;
    EXPECT_EQ(json::parse(logged), json::parse(result.out)) << "the log line is the document";
    EXPECT_EQ(e2e::DigestFiles({kQq2008}), laid) << "files went while QQ ran";
}

TEST(CliClean, AFileHeldOpenStaysAndEndsWithExitOne) {
    const std::string held = "C:\\QQLiveCache\\held.dat";
    { std::ofstream(e2e::widen(held).c_str(), std::ios::binary) << "playing"; }
    // A player holding its cache file open without sharing its deletion.
    const win32::UniqueFile open(CreateFileW(e2e::widen(held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(open);

    const CliResult result = RunCli({"clean", "qqlive", "--category", "1", "--yes", "--json"});
    EXPECT_EQ(result.exitCode, 1u) << result.error;
    const json report = json::parse(result.out);
    EXPECT_EQ(report["exitCode"], 1);
    bool listed = false;
    for (const json& left : report["left"]) listed = listed || (left["path"] == held && left["reason"] == "notDeleted");
    EXPECT_TRUE(listed) << report["left"].dump();
    EXPECT_NE(GetFileAttributesW(e2e::widen(held).c_str()), INVALID_FILE_ATTRIBUTES) << "the held file went";
}

// ---- as a script and a person at a console run it

const std::string kLiveCache = "C:\\QQLiveCache";

// QQLive's cache emptied and laid again with `count` files of 100 bytes, ten folders of them.
std::set<std::string> LayLiveCache(int count) {
    e2e::RemoveTree(kLiveCache);
    std::set<std::string> files;
    for (int index = 0; index < count; ++index) {
        const std::string path = kLiveCache + "\\film" + std::to_string(index % 10) + "\\block" + std::to_string(index) + ".dat";
        if (index < 10) e2e::MakeFolder(kLiveCache + "\\film" + std::to_string(index));
        e2e::PutFile(path, std::string(100, 'v'));
        files.insert(path);
    }
    return files;
}

std::size_t StillThere(const std::set<std::string>& files) {
    std::size_t there = 0;
    for (const std::string& path : files) there += e2e::Exists(path) ? 1 : 0;
    return there;
}

// The suite's own console, as a console window gives a program started in it: the programs it
// starts share it, its code page is the system's (936 here), Ctrl-C reaches every one of them.
class CliScript : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Started by the Wine loader from a host shell, the process has no console of its own.
        FreeConsole();
        ASSERT_TRUE(AllocConsole());
        // Ctrl-C is for the program under test; this one goes on.
        SetConsoleCtrlHandler([](DWORD) -> BOOL { return TRUE; }, TRUE);
    }

    static std::wstring ScreenText() {
        const win32::UniqueFile screen = ConsoleScreen();
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(screen.get(), &info);
        std::wstring text(static_cast<std::size_t>(info.dwSize.X) * info.dwSize.Y, L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen.get(), text.data(), static_cast<DWORD>(text.size()), {0, 0}, &read);
        text.resize(read);
        return text;
    }

    static void ClearScreen() {
        const win32::UniqueFile screen = ConsoleScreen();
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(screen.get(), &info);
        DWORD written = 0;
        FillConsoleOutputCharacterW(screen.get(), L' ', static_cast<DWORD>(info.dwSize.X) * info.dwSize.Y, {0, 0}, &written);
        SetConsoleCursorPosition(screen.get(), {0, 0});
    }
};

TEST_F(CliScript, TheConsolesCodePageIsTheSystems) {
    EXPECT_EQ(GetConsoleOutputCP(), 936u);
    EXPECT_EQ(GetConsoleCP(), 936u);
}

TEST_F(CliScript, PlainTextToAPipeIsInTheConsolesCodePage) {
    const CliResult result = RunCli({"products"});
    ASSERT_EQ(result.exitCode, 0u) << result.error;
    const std::string gbk = "QQ\xD3\xCE\xCF\xB7\xB4\xF3\xCC\xFC";  // QQ游戏大厅 in code page 936
    EXPECT_NE(result.out.find(gbk), std::string::npos) << result.out;
    EXPECT_NE(FromConsoleCodePage(result.out).find("QQ游戏大厅（qqgame）：已找到"), std::string::npos);
}

TEST_F(CliScript, AnAnswerPipedInIsReadInTheConsolesCodePage) {
    struct Case {
        std::string answer;
        bool deletes;
    };
    // 是 in code page 936, as a Chinese console's echo or type writes it, then a plain no.
    for (const Case& c : {Case{"\xCA\xC7\r\n", true}, Case{"n\r\n", false}}) {
        const std::set<std::string> laid = LayLiveCache(20);
        const CliResult result = RunCli({"clean", "qqlive", "--all"}, c.answer);
        EXPECT_EQ(result.exitCode, 0u) << FromConsoleCodePage(result.error);
        EXPECT_EQ(StillThere(laid), c.deletes ? 0u : laid.size()) << FromConsoleCodePage(result.error);
    }
}

TEST_F(CliScript, AReportThatCannotBeWrittenIsExitSevenAfterTheFilesWentAndStandardErrorSaysSo) {
    for (const Output output : {Output::Closed, Output::Full, Output::BrokenPipe}) {
        SCOPED_TRACE(static_cast<int>(output));
        const std::set<std::string> laid = LayLiveCache(30);
        const CliResult result = RunCli({"clean", "qqlive", "--all", "--yes", "--json"}, CliOptions{"", output, false, {}});
        EXPECT_EQ(result.exitCode, 7u);
        EXPECT_EQ(StillThere(laid), 0u) << "the deletion is not undone";
        const std::string error = FromConsoleCodePage(result.error);
        EXPECT_NE(error.find("无法写出报告"), std::string::npos) << error;
        EXPECT_NE(error.find("已删除 30 个文件，3000 字节"), std::string::npos) << error;
    }
}

TEST_F(CliScript, CtrlCStopsACleanAtTheNextEntryAndTheReportTellsWhatWentAndWhatDidNot) {
    constexpr int kFiles = 20000;
    const std::set<std::string> laid = LayLiveCache(kFiles);
    const auto pressCtrlCOnceFilesGo = [&](const PROCESS_INFORMATION&) {
        // The deleting run is under way once the first file of the plan has gone.
        ASSERT_TRUE(e2e::poll([&] { return !e2e::Exists(kLiveCache + "\\film0\\block0.dat"); }, 60s))
            << "the clean never started deleting";
        ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    };
    const CliResult result = RunCli({"clean", "qqlive", "--all", "--yes", "--json"},
                                    CliOptions{"", Output::File, false, pressCtrlCOnceFilesGo});
    EXPECT_EQ(result.exitCode, 6u) << FromConsoleCodePage(result.error);
    const json report = json::parse(result.out);
    EXPECT_EQ(report["exitCode"], 6);
    EXPECT_NE(report["message"].get<std::string>().find("已中断"), std::string::npos);
    const std::size_t left = StillThere(laid);
    EXPECT_GT(left, 0u) << "the clean ran to its end";
    EXPECT_EQ(report["planned"]["files"], kFiles);
    EXPECT_EQ(report["deleted"]["files"].get<std::size_t>(), laid.size() - left) << "deleted as the disk says";
    EXPECT_EQ(report["left"].size(), left) << "every planned file still there is named";
    for (const json& line : report["left"]) {
        EXPECT_TRUE(e2e::Exists(line["path"].get<std::string>())) << line.dump();
        EXPECT_EQ(line["reason"], "stopped") << line.dump();
    }
}

TEST_F(CliScript, ProgressIsDrawnOnAConsoleScreenAndNotWithQuiet) {
    constexpr int kFiles = 5000;
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "--quiet" : "");
        LayLiveCache(kFiles);
        ClearScreen();
        std::vector<std::string> arguments = {"clean", "qqlive", "--all", "--yes", "--json"};
        if (quiet) arguments.push_back("--quiet");
        const CliResult result = RunCli(arguments, CliOptions{"", Output::File, true, {}});
        EXPECT_EQ(result.exitCode, 0u);
        EXPECT_EQ(json::parse(result.out)["deleted"]["files"], kFiles);
        // The plan's line is drawn over by the deletion's, which stands at the end with its figures.
        const std::string screen = e2e::narrow(ScreenText());
        const std::string finalLine = "已删除：" + std::to_string(kFiles) + " / " + std::to_string(kFiles) + " 个文件";
        EXPECT_EQ(screen.find(finalLine) != std::string::npos, !quiet) << screen.substr(0, 400);
    }
}

}  // namespace
