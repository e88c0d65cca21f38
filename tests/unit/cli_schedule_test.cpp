// sorvex-cli's unattended side on the test machine: the command line a scheduled task runs, quoted
// for Windows; the task's definition; `schedule add/list/remove/run` against a test scheduler,
// refusing unknown names before anything is registered; and `clean --log`, one JSON line a run.

#include "cli/ArgumentQuoting.h"
#include "cli/Cli.h"
#include "cli/RunLogFile.h"
#include "cli/ScheduledClean.h"
#include "fakes/TestConsole.h"
#include "fakes/TestSchedule.h"
#include "fakes/TestServices.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace sorvex::cli {
namespace {

using nlohmann::json;
using test::TestConsole;
using test::TestRunLog;
using test::TestServices;
using test::TestTaskScheduler;

// Both paths hold a space, so an unquoted use of either would split into two words.
const std::string kQq2008 = "C:\\Program Files\\Tencent\\QQ2008";
const std::string kProgram = "C:\\Program Files\\Sorvex\\sorvex-cli.exe";

// ---- quoting

struct QuotingCase {
    // The word as the program should receive it.
    std::string word;
    // The same word as it must stand on the command line.
    std::string quoted;
};

TEST(CliQuoting, GivesEachWordBackThroughTheWindowsRules) {
    const std::vector<QuotingCase> cases = {
        {"clean", "clean"},
        {"", "\"\""},
        {"C:\\Sorvex\\run.log", "C:\\Sorvex\\run.log"},
        {"C:\\Program Files\\Sorvex\\sorvex-cli.exe", "\"C:\\Program Files\\Sorvex\\sorvex-cli.exe\""},
        {"C:\\Users\\张三\\清理 记录\\日志.log", "\"C:\\Users\\张三\\清理 记录\\日志.log\""},
        {"C:\\用户\\日志.log", "C:\\用户\\日志.log"},
        {"C:\\a b\\", "\"C:\\a b\\\\\""},
        {"C:\\a b\\\\", "\"C:\\a b\\\\\\\\\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"a\\\\b c", "\"a\\\\b c\""},
        {"tab\there", "\"tab\there\""},
        {"缓存文件", "缓存文件"},
    };
    for (const QuotingCase& c : cases) EXPECT_EQ(QuotedArgument(c.word), c.quoted) << "[" << c.word << "]";
    // Words are quoted one by one and then joined with single spaces, so plain words stay bare
    // next to quoted ones.
    EXPECT_EQ(CommandLineOf({"clean", "qq2008", "--category", "接收到的 图片", "--log", "C:\\a b\\"}),
              "clean qq2008 --category \"接收到的 图片\" --log \"C:\\a b\\\\\"");
}

// ---- the task's definition

struct TriggerCase {
    ScheduleTime when;
    // Made of the product, the trigger and, except at logon, the time as four digits.
    std::string name;
    // Pieces to look for in the XML, rather than the whole document, so that unrelated elements
    // can change.
    std::vector<std::string> inTrigger;
};

TEST(CliTaskDefinition, HoldsItsTriggerTheConditionsAndTheQuotedCleanItRuns) {
    // The four values are trigger, weekday, hour and minute: 3 and 30 become 0330 in the name and
    // T03:30:00 in the XML. Weekday 6 comes out as Sunday. The logon row carries 12:00 too, yet no
    // time shows in its name.
    const std::vector<TriggerCase> cases = {
        {{ScheduleTime::Trigger::Daily, 0, 3, 30}, "qq2008-daily-0330",
         {"<CalendarTrigger><StartBoundary>2000-01-03T03:30:00</StartBoundary>", "<ScheduleByDay><DaysInterval>1</DaysInterval></ScheduleByDay>"}},
        {{ScheduleTime::Trigger::Weekly, 6, 12, 0}, "qq2008-weekly-sun-1200",
         {"T12:00:00</StartBoundary>", "<ScheduleByWeek><WeeksInterval>1</WeeksInterval><DaysOfWeek><Sunday/></DaysOfWeek></ScheduleByWeek>"}},
        {{ScheduleTime::Trigger::AtLogon, 0, 12, 0}, "qq2008-logon",
         {"<LogonTrigger><Enabled>true</Enabled><UserId>PC\\张三</UserId></LogonTrigger>"}},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The request is filled in by hand, without the parser. A category and the recommended
        // flag are set together so that both have to appear in the arguments.
        Request request;
        request.product = ProductId::Qq2008;
        request.categories = {"接收到的 图片"};
        request.recommended = true;
        request.when = c.when;
        EXPECT_EQ(TaskName(request), c.name);
        // The log path holds spaces and an ampersand, so it needs quoting for the command line
        // first and then escaping for XML. TaskXml gets the address of request.when, which must
        // live until the call returns.
        const std::string xml = TaskXml({kProgram, ScheduledCleanArguments(request, "C:\\日志 & 记录\\run.log"), &request.when, "PC\\张三"});
        for (const std::string& part : c.inTrigger) EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
        // These settings do not depend on the trigger, so every row must show them.
        for (const char* part : {"<LogonType>InteractiveToken</LogonType>", "<RunLevel>LeastPrivilege</RunLevel>",
                                 "<DisallowStartIfOnBatteries>true</DisallowStartIfOnBatteries>",
                                 "<StopIfGoingOnBatteries>true</StopIfGoingOnBatteries>",
                                 "<ExecutionTimeLimit>PT1H</ExecutionTimeLimit>",
                                 "<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>",
                                 "<Command>C:\\Program Files\\Sorvex\\sorvex-cli.exe</Command>"})
            EXPECT_NE(xml.find(part), std::string::npos) << part;
        // The quotes of the command line are escaped once for the XML, the & too.
        EXPECT_NE(xml.find("<Arguments>clean qq2008 --category &quot;接收到的 图片&quot; --recommended --yes --summary --json "
                           "--quiet --log &quot;C:\\日志 &amp; 记录\\run.log&quot;</Arguments>"),
                  std::string::npos)
            << xml;
        // Holds in both directions: the logon row must have a logon trigger, and the daily and
        // weekly rows must not.
        EXPECT_EQ(xml.find("<LogonTrigger>") != std::string::npos, c.when.trigger == ScheduleTime::Trigger::AtLogon);
    }
}

// ---- the commands

void LayMachine(TestServices& sys) {
    // The folder in the registry and QQ.exe inside it together make QQ2008 an installed product.
    sys.setRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQ", "Install", kQq2008);
    sys.makeFile(kQq2008 + "\\QQ.exe", "exe");
    // The one piece of junk on this machine, which is why the first logged clean reports one
    // deleted file.
    sys.makeFile(kQq2008 + "\\QQFileCache\\a.dat", "aaaa");
    // A registered task starts this path, so it turns up at the head of the reported command line.
    sys.setExecutablePath(kProgram);
    sys.setEnvironment("USERDOMAIN", "PC");
    sys.setEnvironment("USERNAME", "张三");
}

// One machine, one scheduler and one log serve all runs of a test, so a task added by one command
// is there for the next to list, run or remove.
class CliSchedule : public testing::Test {
protected:
    CliSchedule() { LayMachine(sys); }

    int run(const std::vector<std::string>& arguments) {
        // A new console for each run keeps output from an earlier command out of the checks. After
        // several runs, console therefore holds the last one's output.
        console = TestConsole{};
        return RunCli(arguments, sys, console, {scheduler, log});
    }

    TestServices sys;
    TestTaskScheduler scheduler;
    TestRunLog log;
    TestConsole console;
};

TEST_F(CliSchedule, AddRegistersTheCleanWithItsLogAndTellsTheTasksNameAndCommandLine) {
    // The product and weekday are typed with capitals, yet the name and the arguments use lower
    // case: QQ2008 with Mon and 03:05 gives qq2008-weekly-mon-0305.
    ASSERT_EQ(run({"schedule", "add", "QQ2008", "--category", "缓存文件", "--weekly", "Mon", "--time", "03:05", "--log",
                   "C:\\清理 日志\\qq.log", "--json"}),
              0)
        << console.error;
    // Stops here on an empty scheduler, because begin() is dereferenced next.
    ASSERT_EQ(scheduler.tasks.size(), 1u);
    const ScheduledTask& task = scheduler.tasks.begin()->second;
    EXPECT_EQ(task.name, "qq2008-weekly-mon-0305");
    EXPECT_NE(task.xml.find("<Monday/>"), std::string::npos);
    // --yes, --summary, --json and --quiet belong to the scheduled clean and are added to it
    // without being asked for. The --json given to schedule add shapes only that command's own
    // report; the definition test gets the same four words from a request that never sets json.
    const std::string arguments = "clean qq2008 --category 缓存文件 --yes --summary --json --quiet --log \"C:\\清理 日志\\qq.log\"";
    // The comparison ends before the first quote, because from there on the XML spells quotes as
    // &quot; and the plain text would not match.
    EXPECT_NE(task.xml.find("<Arguments>" + arguments.substr(0, arguments.find('"'))), std::string::npos) << task.xml;
    const json report = json::parse(console.data);
    EXPECT_EQ(report["command"], "schedule add");
    EXPECT_EQ(report["exitCode"], 0);
    ASSERT_EQ(report["tasks"].size(), 1u);
    EXPECT_EQ(report["tasks"][0]["name"], "qq2008-weekly-mon-0305");
    EXPECT_EQ(report["tasks"][0]["folder"], "\\Sorvex\\");
    // The report gives the command line as Windows would take it, with real quotes and the program
    // in front, not the XML spelling.
    EXPECT_EQ(report["tasks"][0]["commandLine"], "\"" + kProgram + "\" " + arguments);
}

struct RefusedCase {
    // The command line without --json, which the loop appends.
    std::vector<std::string> arguments;
    // A part of the expected error text, looked for anywhere in standard error.
    std::string problem;
};

TEST_F(CliSchedule, RefusesUnknownNamesAndIncompleteSchedulesBeforeAnythingIsRegistered) {
    // Near misses matter most here. 缓存 is only the beginning of a category's name, monday is not
    // the short form Mon, and 3:00 lacks its leading zero. Choosing two triggers is refused with
    // the same sentence as choosing none. The last row is well formed and fails only because the
    // scheduler holds no such task.
    const std::vector<RefusedCase> cases = {
        {{"schedule", "add", "qq2010", "--all", "--daily"}, "没有这个产品：qq2010"},
        {{"schedule", "add", "qq2008", "--category", "缓存", "--daily"}, "没有这个清理项目：缓存"},
        {{"schedule", "add", "qq2008", "--category", "99", "--daily"}, "没有这个清理项目：99"},
        {{"schedule", "add", "qq2008", "--daily"}, "schedule add 需要 --category、--recommended 或 --all"},
        {{"schedule", "add", "qq2008", "--all"}, "schedule add 需要 --daily、--weekly 或 --at-logon 中的一个"},
        {{"schedule", "add", "qq2008", "--all", "--daily", "--at-logon"}, "schedule add 需要 --daily、--weekly 或 --at-logon 中的一个"},
        {{"schedule", "add", "qq2008", "--all", "--weekly", "monday"}, "--weekly 的星期不对：monday"},
        {{"schedule", "add", "qq2008", "--all", "--daily", "--time", "24:00"}, "--time 的时间不对：24:00"},
        {{"schedule", "add", "qq2008", "--all", "--daily", "--time", "3:00"}, "--time 的时间不对：3:00"},
        {{"schedule", "add", "qq2008", "--all", "--at-logon", "--time", "03:00"}, "--at-logon 不接受 --time"},
        {{"schedule", "add", "qq2008", "--all", "--daily", "--log", " "}, "--log 的文件名不能为空"},
        {{"schedule", "add", "qq2008", "--all", "--daily", "--yes"}, "没有这个选项：--yes"},
        {{"schedule", "remove"}, "缺少任务名称"},
        {{"schedule", "run", " "}, "缺少任务名称"},
        {{"schedule", "remove", "qq2008-logon"}, "没有这个任务：\\Sorvex\\qq2008-logon"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("--json");
        EXPECT_EQ(run(arguments), 2);
        EXPECT_NE(console.error.find(c.problem), std::string::npos) << console.error;
        // Refused commands still write a whole JSON document, so parsing has to succeed in every
        // row.
        const json report = json::parse(console.data);
        EXPECT_EQ(report["exitCode"], 2);
        EXPECT_TRUE(report["tasks"].empty());
        // Checked within the loop, so that a row which does register something is named by the
        // trace.
        EXPECT_TRUE(scheduler.tasks.empty());
    }
    // With no subcommand at all, the error names the four that exist.
    EXPECT_EQ(run({"schedule"}), 2);
    EXPECT_NE(console.error.find("schedule 需要 add、list、remove 或 run"), std::string::npos) << console.error;
    // Only the unknown task's removal reached the scheduler.
    EXPECT_EQ(scheduler.calls, 1);
}

TEST_F(CliSchedule, ListRemoveAndRunGoThroughTheScheduler) {
    ASSERT_EQ(run({"schedule", "add", "qq2008", "--recommended", "--at-logon"}), 0) << console.error;
    EXPECT_NE(console.out.find("\\Sorvex\\qq2008-logon"), std::string::npos) << console.out;
    // A map's operator[] inserts what it does not find, so this key has to equal the name the task
    // was added under; otherwise a second task would appear in the list.
    scheduler.tasks["qq2008-logon"].lastRun = "2027-01-02T09:00:00";
    // Four is the code a clean ends with while its product runs, so this is a result a scheduled
    // clean can leave behind.
    scheduler.tasks["qq2008-logon"].lastResult = 4;

    ASSERT_EQ(run({"schedule", "list", "--json"}), 0) << console.error;
    const json listed = json::parse(console.data);
    ASSERT_EQ(listed["tasks"].size(), 1u);
    EXPECT_EQ(listed["tasks"][0]["name"], "qq2008-logon");
    // A missing time is written as null with its key present. The document is const, and reading
    // an absent key from a const nlohmann object is not allowed.
    EXPECT_TRUE(listed["tasks"][0]["nextRun"].is_null());
    EXPECT_EQ(listed["tasks"][0]["lastRun"], "2027-01-02T09:00:00");
    EXPECT_EQ(listed["tasks"][0]["lastResult"], 4);

    ASSERT_EQ(run({"schedule", "run", "qq2008-logon"}), 0) << console.error;
    EXPECT_EQ(scheduler.started, std::vector<std::string>{"qq2008-logon"});
    ASSERT_EQ(run({"schedule", "remove", "qq2008-logon", "--json"}), 0) << console.error;
    EXPECT_TRUE(scheduler.tasks.empty());
    // The removed task is now an unknown name, so running it is bad usage and ends with 2.
    EXPECT_EQ(run({"schedule", "run", "qq2008-logon"}), 2);
}

TEST_F(CliSchedule, ASchedulerThatRefusesOrLacksACallEndsWithExitNineAndItsCode) {
    // From here the scheduler's calls fail, while the command lines themselves are valid, so the
    // result must differ from the exit code 2 of bad usage.
    scheduler.fails = true;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"schedule", "add", "qq2008", "--all", "--daily", "--json"},
          {"schedule", "list", "--json"}, {"schedule", "run", "x", "--json"}, {"schedule", "remove", "x", "--json"}}) {
        SCOPED_TRACE(arguments[1]);
        // The name x was never registered, but the scheduler's failure is reported in place of an
        // unknown task.
        EXPECT_EQ(run(arguments), 9);
        const json report = json::parse(console.data);
        EXPECT_EQ(report["exitCode"], 9);
        EXPECT_NE(report["message"].get<std::string>().find("0x80004001"), std::string::npos);
        EXPECT_TRUE(report["tasks"].empty());
    }
}

// ---- the run log

TEST_F(CliSchedule, CleanWithALogAppendsOneJsonLineARunAndLogsARunSkippedWhileTheProductRuns) {
    // Both cleans write to this one path, so the second must append to the first's line.
    const std::string path = "C:\\logs\\qq2008.log";
    ASSERT_EQ(run({"clean", "qq2008", "--all", "--yes", "--summary", "--json", "--quiet", "--log", path}), 0) << console.error;
    // With QQ.exe running, the next clean of QQ2008 is refused with exit code 4, and that refusal
    // must reach the log as well.
    sys.startProgram(kQq2008 + "\\QQ.exe");
    EXPECT_EQ(run({"clean", "qq2008", "--all", "--yes", "--summary", "--json", "--quiet", "--log", path}), 4);

    std::istringstream lines(log.files[path]);
    std::vector<json> runs;
    // Every line is parsed by itself, so a document spread over several lines would fail here.
    for (std::string line; std::getline(lines, line);) runs.push_back(json::parse(line));
    ASSERT_EQ(runs.size(), 2u) << log.files[path];
    EXPECT_EQ(runs[0]["exitCode"], 0);
    EXPECT_EQ(runs[0]["deleted"]["files"], 1);
    EXPECT_EQ(runs[1]["exitCode"], 4);
    // run() resets the console each time, so its data belongs to the second run and is compared
    // with the second line.
    EXPECT_EQ(json::parse(console.data), runs[1]) << "the log holds the document standard output got";

    // QQ.exe is still running, so the clean alone would end with 4. The log line that could not be
    // written takes precedence and makes it 7.
    log.refuses = true;
    EXPECT_EQ(run({"clean", "qq2008", "--all", "--yes", "--json", "--log", path}), 7);
    EXPECT_NE(console.error.find("无法写入日志文件"), std::string::npos);
}

TEST(CliRunLog, StartsAfreshPastItsSizeKeepingTheOlderLinesInDotOne) {
    TestRunLog log;
    const std::string path = "C:\\logs\\run.log";
    const std::string line(1000, 'x');
    std::int64_t written = 0;
    // A line is 1000 characters and a line break, 1001 bytes. The loop stops when one more would
    // pass the limit, so the file is as full as it can be without starting afresh.
    for (; written + 1001 <= kRunLogRotateBytes; written += 1001) ASSERT_TRUE(AppendRunLogLine(log, path, line + "\n"));
    EXPECT_FALSE(log.files.contains(path + ".1"));
    // Copied before the next append, since that append moves these lines to the other file.
    const std::string full = log.files[path];
    ASSERT_TRUE(AppendRunLogLine(log, path, line + "\n"));
    // Compared as a bool so that a failure prints the short message and not two long texts.
    EXPECT_TRUE(log.files[path + ".1"] == full) << "the older lines were not kept whole";
    // The line that would not fit opens the new file, so it is neither lost nor written twice.
    EXPECT_TRUE(log.files[path] == line + "\n");
}

}  // namespace
}  // namespace sorvex::cli
