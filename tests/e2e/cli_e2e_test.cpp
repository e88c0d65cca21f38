// sorvex-cli.exe under Wine on the demo installations: what it finds, the JSON it writes read back,
// its plain text in the console's code page, and its exit codes.

#include "disk_tally.h"
#include "driver/process.h"
#include "driver/text.h"
#include "driver/unique_handle.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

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

// Runs sorvex-cli with its standard output and error going to files and `input` as its standard
// input, and waits for it to end.
CliResult RunCli(const std::vector<std::string>& arguments, const std::string& input = "") {
    const std::wstring outPath = TempFile(L"out");
    const std::wstring errorPath = TempFile(L"err");
    const std::wstring inPath = TempFile(L"in");
    { std::ofstream(inPath.c_str(), std::ios::binary) << input; }
    CliResult result;
    {
        const win32::UniqueFile out = Inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
        const win32::UniqueFile error = Inheritable(errorPath, GENERIC_WRITE, CREATE_ALWAYS);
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
        if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 99);
            throw std::runtime_error("sorvex-cli did not end");
        }
        GetExitCodeProcess(process.hProcess, &result.exitCode);
    }
    result.out = ReadAll(outPath);
    result.error = ReadAll(errorPath);
    for (const std::wstring& path : {outPath, errorPath, inPath}) DeleteFileW(path.c_str());
    return result;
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

TEST(CliUsage, ABadArgumentEndsWithExitTwoAndAUsageLine) {
    const CliResult result = RunCli({"analyze", "qq2010"});
    EXPECT_EQ(result.exitCode, 2u);
    EXPECT_NE(result.error.find("Usage: sorvex-cli analyze"), std::string::npos) << result.error;
    EXPECT_EQ(result.out, "");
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

    const CliResult result = RunCli({"clean", "qq2008", "--all", "--yes", "--json"});
    EXPECT_EQ(result.exitCode, 4u) << result.error;
    EXPECT_EQ(json::parse(result.out)["exitCode"], 4);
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

}  // namespace
