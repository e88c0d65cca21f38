/*
 * Turns the program's words into a Parsed: a request to run, a help or version text, or a usage
 * error. ParseCommandLine describes the commands to CLI11 with options bound to local variables,
 * lets it split the words, then applies its own checks to what was filled in. CLI11 is kept
 * lenient about missing and surplus words, so those are reported in Chinese by the checks here. A
 * failing check throws UsageError, which is caught in ParseCommandLine and becomes a result like
 * CLI11's own exceptions, so callers get their answer from the returned kind.
 */
#include "cli/CommandLine.h"

#include "base/PathText.h"
#include "cli/ByteSize.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

namespace sorvex::cli {

namespace {

constexpr const char* kProgram = "sorvex-cli";
constexpr const char* kOptions = "选项";

// The keys must be lower case, since ProductNamed folds the typed word before looking it up. The
// map is static because CommandLineName hands out pointers into its keys.
const std::map<std::string, ProductId>& ProductNames() {
    static const std::map<std::string, ProductId> names = {
        {"qq2008", ProductId::Qq2008},
        {"qq2009", ProductId::Qq2009},
        {"qqgame", ProductId::QqGame},
        {"qqlive", ProductId::QqLive},
    };
    return names;
}

constexpr std::string_view kProductChoice = "qq2008、qq2009、qqgame 或 qqlive";

// A usage error found once CLI11 has split the words, in the program's own words.
struct UsageError {
    // Only the sentence itself; usageError adds the program's name in front and the usage line
    // after it.
    std::string problem;
};

// The help in Chinese: CLI11 writes its headings and badges from these labels.
void SpeakChinese(CLI::App& app) {
    // Has to run on the root before any AddCommand: a CLI11 subcommand copies its parent's
    // formatter and help flag at the moment it is created.
    const std::shared_ptr<CLI::Formatter> formatter = std::make_shared<CLI::Formatter>();
    formatter->label("Usage", "用法");
    formatter->label("OPTIONS", kOptions);
    formatter->label("SUBCOMMAND", "命令");
    formatter->label("SUBCOMMANDS", "命令");
    formatter->label("Positionals", "参数");
    formatter->label("REQUIRED", "必需");
    app.formatter(formatter);
    app.set_help_flag("-h,--help", "显示这段帮助")->group(kOptions);
}

// Options are listed under one Chinese heading, as the help flag is.
CLI::Option* Listed(CLI::Option* option) { return option->group(kOptions); }

// The returned reference points into the parent, which owns the subcommand, so it is good for as
// long as the root app lives.
CLI::App& AddCommand(CLI::App& app, const char* name, const char* description) {
    CLI::App& command = *app.add_subcommand(name, description);
    command.group("命令");
    command.get_help_ptr()->group(kOptions);
    // The help of every command is the program's to give.
    command.set_help_all_flag();
    // Every word left over is named in the program's own message, not CLI11's.
    command.allow_extras();
    return command;
}

void AddJsonFlag(CLI::App& command, Request& request) {
    Listed(command.add_flag("--json", request.json, "输出一个 JSON 文档（格式见 docs/cli.md）"));
}

void AddCommonFlags(CLI::App& command, Request& request) {
    AddJsonFlag(command, request);
    Listed(command.add_flag("--quiet", request.quiet, "不显示进度和文字报告，只以退出码说明结果"));
}

// Not marked as required to CLI11: a missing product leaves the string empty, and ProductNamed
// reports it.
void AddProduct(CLI::App& command, std::string& product) {
    command.add_option("PRODUCT", product, "产品：" + std::string(kProductChoice) + "（不分大小写）")->type_name("");
}

void AddCategoryChoice(CLI::App& command, Request& request) {
    // One word per --category, and the option may be repeated. Without these limits a vector
    // option would go on taking the words after it, so in "--category 1 qq2008" the product would
    // be swallowed as a second category.
    Listed(command.add_option("--category", request.categories, "清理项目：窗口中的名称，或 analyze 列出的编号（可重复）")
               ->type_name("名称或编号")
               ->expected(1)
               ->take_all()
               ->allow_extra_args(false));
    Listed(command.add_flag("--recommended", request.recommended, "推荐的清理项目"));
}

void AddCategories(CLI::App& command, Request& request) {
    AddCategoryChoice(command, request);
    Listed(command.add_flag("--summary", request.summary, "只给出每个清理项目的文件数和大小，不列出每个文件"));
}

void AddLog(CLI::App& command, Request& request, const char* description) {
    Listed(command.add_option("--log", request.log, description)->type_name("文件"));
}

// What a schedule's trigger options said, before they are checked.
struct TriggerWords {
    bool daily = false;
    // Optional, so that an option given with an empty value still differs from one not given.
    std::optional<std::string> weekly;
    bool atLogon = false;
    std::optional<std::string> time;
};

// Conflicting triggers are accepted here and sorted out by WhenNamed, which sees them all
// together.
void AddTrigger(CLI::App& command, TriggerWords& words) {
    Listed(command.add_flag("--daily", words.daily, "每天"));
    Listed(command.add_option("--weekly", words.weekly, "每周的这一天：mon、tue、wed、thu、fri、sat 或 sun")->type_name("星期"));
    Listed(command.add_flag("--at-logon", words.atLogon, "每次登录时"));
    Listed(command.add_option("--time", words.time, "几点（24 小时制，默认 12:00）")->type_name("HH:MM"));
}

void AddTaskName(CLI::App& command, Request& request) {
    command.add_option("NAME", request.taskName, "任务名称（schedule list 列出的）")->type_name("");
}

// A command's name as typed: "clean", "schedule add".
std::string FullName(const CLI::App& command) {
    // The root yields an empty name, which ends the recursion and keeps the program's name out of
    // the result; HelpOf puts it back where it is wanted.
    const CLI::App* parent = command.get_parent();
    if (parent == nullptr) return "";
    const std::string above = FullName(*parent);
    return above.empty() ? command.get_name() : above + " " + command.get_name();
}

// A command's help, its usage line naming the program and the commands above it too.
std::string HelpOf(const CLI::App& command) {
    if (command.get_parent() == nullptr) return command.help();
    const std::string above = FullName(*command.get_parent());
    // For "schedule add" the prefix is "sorvex-cli schedule"; for "clean", directly below the
    // root, it is just "sorvex-cli".
    return command.help(above.empty() ? kProgram : std::string(kProgram) + " " + above);
}

// The command's first help line, "用法: ...", which a usage error ends with.
std::string UsageLine(const CLI::App& command) {
    const std::string help = HelpOf(command);
    // Relies on the "Usage" label set in SpeakChinese. If the two stop matching, the whole help
    // text is returned instead of one line.
    const std::size_t usage = help.find("用法:");
    if (usage == std::string::npos) return help;
    const std::size_t end = help.find('\n', usage);
    return help.substr(usage, end == std::string::npos ? std::string::npos : end - usage);
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// Words CLI11 found no place for: an unknown option, or a word too many.
void RefuseLeftOver(const std::vector<std::string>& words) {
    if (words.empty()) return;
    // An unknown option is named ahead of surplus words, wherever it stands: an option's intended
    // value is often left over along with it, and the option is the real cause.
    const auto option = std::find_if(words.begin(), words.end(), [](const std::string& word) { return word.starts_with('-'); });
    if (option != words.end()) throw UsageError{"没有这个选项：" + *option};
    throw UsageError{"多余的参数：" + Joined(words)};
}

// The sentence for what CLI11 itself refused; its own messages are English.
std::string ProblemOf(const CLI::ParseError& error) {
    const std::string what = error.what();
    // CLI11 starts a mismatch message with the option's name, so the text up to the first colon or
    // space is that name, such as "--log". A positional has no leading dash and gets the general
    // sentence.
    const std::string name = what.substr(0, what.find_first_of(": "));
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        return name.starts_with('-') ? "选项 " + name + " 的值不对：它需要一个值，或者不接受值" : "参数的个数不对";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) return "有多余的参数";
    return "无法理解这个命令行";
}

ProductId ProductNamed(const std::string& word) {
    if (word.empty()) throw UsageError{"缺少产品：" + std::string(kProductChoice)};
    const auto found = ProductNames().find(FoldCase(word));
    if (found == ProductNames().end())
        throw UsageError{"没有这个产品：" + word + "（可用：" + std::string(kProductChoice) + "）"};
    return found->second;
}

// An absent option gives nullopt, meaning no threshold, while an unreadable size throws; a typing
// error therefore can't pass for "no limit".
std::optional<std::int64_t> ThresholdNamed(const std::optional<std::string>& word) {
    if (!word) return std::nullopt;
    const std::optional<std::int64_t> bytes = ParseByteSize(*word);
    if (!bytes) throw UsageError{"--fail-above 的大小不对：" + *word + "（例如 500MB；单位 B、KB、MB、GB、TB，按 1024 进位）"};
    return bytes;
}

// Needs at least two characters, both digits; ReadTime checks that before calling.
int TwoDigitNumber(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

// "HH:MM", 00:00 to 23:59.
bool ReadTime(const std::string& text, ScheduleTime& when) {
    const auto digit = [&](std::size_t at) { return text[at] >= '0' && text[at] <= '9'; };
    // The length is tested first because the digit checks index the text directly. Both hours
    // digits are required: "03:30" passes, "3:30" does not.
    if (text.size() != 5 || text[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4)) return false;
    when.hour = TwoDigitNumber(text);
    when.minute = TwoDigitNumber(std::string_view(text).substr(3));
    // The fields are already written when the range is judged, so after false `when` may hold
    // something like hour 24; the caller must discard it, as WhenNamed does by throwing.
    return when.hour < 24 && when.minute < 60;
}

ScheduleTime WhenNamed(const TriggerWords& words) {
    // Counts the triggers given; none and more than one are refused with the same sentence.
    if (int(words.daily) + int(words.weekly.has_value()) + int(words.atLogon) != 1)
        throw UsageError{"schedule add 需要 --daily、--weekly 或 --at-logon 中的一个"};
    // --daily assigns nothing below: it gets the trigger of a default ScheduleTime, and a missing
    // --time likewise leaves the default hour and minute. Changing those defaults changes what
    // these options mean.
    ScheduleTime when;
    if (words.atLogon) {
        if (words.time) throw UsageError{"--at-logon 不接受 --time"};
        when.trigger = ScheduleTime::Trigger::AtLogon;
        return when;
    }
    if (words.weekly) {
        const std::string day = FoldCase(Trim(*words.weekly));
        const auto* found = std::find(std::begin(kWeekdayWords), std::end(kWeekdayWords), day);
        if (found == std::end(kWeekdayWords)) throw UsageError{"--weekly 的星期不对：" + *words.weekly + "（mon、tue、wed、thu、fri、sat 或 sun）"};
        when.trigger = ScheduleTime::Trigger::Weekly;
        // The weekday is the word's position in kWeekdayWords, so the order of that array matters.
        when.weekday = static_cast<int>(found - std::begin(kWeekdayWords));
    }
    if (words.time && !ReadTime(Trim(*words.time), when)) throw UsageError{"--time 的时间不对：" + *words.time + "（例如 03:30）"};
    return when;
}

// Refuses only blank names. Whether a name or number exists is decided later, in the run, where
// the product's own categories are known.
void RefuseBlankCategories(const Request& request) {
    for (const std::string& word : request.categories)
        if (Trim(word).empty()) throw UsageError{"--category 的名称不能为空"};
}

}  // namespace

std::string_view ProgramVersion() { return SORVEX_VERSION; }

// The reverse of ProductNamed. The pointer stays valid for the whole run because it refers to the
// static map; a product without an entry gives an empty string.
const char* CommandLineName(ProductId product) {
    for (const auto& [name, id] : ProductNames())
        if (id == product) return name.c_str();
    return "";
}

// The options hold references to request, product, failAbove and trigger, so these locals must
// outlive app.parse, which fills them. Nothing in them is checked until the parse has returned.
Parsed ParseCommandLine(const std::vector<std::string>& arguments) {
    Request request;
    std::string product;
    CLI::App app{"Sorvex：查找并清理 QQ2008、QQ2009、QQ游戏大厅和 QQLive 的垃圾文件", kProgram};
    SpeakChinese(app);
    // Zero commands are allowed so that a missing one reaches the checks below instead of CLI11's
    // English error.
    app.require_subcommand(0, 1);
    app.allow_extras();
    Listed(app.set_help_all_flag("--help-all", "所有命令的帮助"));
    Listed(app.set_version_flag("--version", std::string(kProgram) + " " + std::string(ProgramVersion()), "显示版本"));

    CLI::App& products = AddCommand(app, "products", "列出找到的产品、位置以及找到的方式");
    AddCommonFlags(products, request);

    CLI::App& analyze = AddCommand(app, "analyze", "列出清理计划中每个项目的文件数和大小，不删除任何文件");
    AddProduct(analyze, product);
    AddCategories(analyze, request);
    // Kept as text so that ThresholdNamed can quote the typed word when it is no size.
    std::optional<std::string> failAbove;
    Listed(analyze.add_option("--fail-above", failAbove, "计划删除的大小超过这个值时以退出码 8 结束（例如 500MB）")
               ->type_name("大小"));
    AddCommonFlags(analyze, request);

    CLI::App& clean = AddCommand(app, "clean", "按清理计划删除文件");
    AddProduct(clean, product);
    AddCategories(clean, request);
    Listed(clean.add_flag("--all", request.all, "所有清理项目"));
    Listed(clean.add_flag("--dry-run", request.dryRun, "只列出清理计划，不删除任何文件"));
    Listed(clean.add_flag("--yes", request.yes, "不再询问，直接清理"));
    AddLog(clean, request, "把 JSON 报告作为一行追加到这个文件（超过 1 MB 时先改名为 文件.1）");
    AddCommonFlags(clean, request);

    CLI::App& schedule = AddCommand(app, "schedule", "用 Windows 任务计划定时清理（当前用户，无需管理员权限）");
    CLI::App& scheduleAdd = AddCommand(schedule, "add", "登记一个定时清理任务");
    AddProduct(scheduleAdd, product);
    AddCategoryChoice(scheduleAdd, request);
    Listed(scheduleAdd.add_flag("--all", request.all, "所有清理项目"));
    TriggerWords trigger;
    AddTrigger(scheduleAdd, trigger);
    AddLog(scheduleAdd, request, "每次清理把 JSON 报告作为一行追加到这个文件");
    AddJsonFlag(scheduleAdd, request);
    CLI::App& scheduleList = AddCommand(schedule, "list", "列出定时清理任务、下次和上次运行的时间以及上次的结果");
    AddJsonFlag(scheduleList, request);
    CLI::App& scheduleRemove = AddCommand(schedule, "remove", "删除一个定时清理任务");
    AddTaskName(scheduleRemove, request);
    AddJsonFlag(scheduleRemove, request);
    CLI::App& scheduleRun = AddCommand(schedule, "run", "现在就运行一个定时清理任务");
    AddTaskName(scheduleRun, request);
    AddJsonFlag(scheduleRun, request);

    // The innermost command named first.
    const std::vector<CLI::App*> commands = {&scheduleAdd, &scheduleList, &scheduleRemove, &scheduleRun,
                                             &products, &analyze, &clean, &schedule};
    const auto named = [&]() -> const CLI::App* {
        // "schedule add" marks both schedule and add as parsed, so schedule comes last in the list
        // and is found only when none of its subcommands was named.
        for (const CLI::App* command : commands)
            if (command->parsed()) return command;
        return nullptr;
    };
    const auto usageError = [&](std::string problem) {
        const CLI::App* command = named();
        Parsed parsed;
        parsed.kind = Parsed::Kind::UsageError;
        parsed.problem = std::move(problem);
        parsed.command = command != nullptr ? FullName(*command) : "";
        // Looked up in the raw words, because a parse that failed early may not have set
        // request.json, and without a command there is no --json option to set it.
        parsed.json = std::find(arguments.begin(), arguments.end(), "--json") != arguments.end();
        std::ostringstream text;
        text << kProgram << ": " << parsed.problem << "\n" << UsageLine(command != nullptr ? *command : app) << "\n";
        parsed.text = text.str();
        return parsed;
    };

    // CLI11 takes the words last first.
    std::vector<std::string> words(arguments.rbegin(), arguments.rend());
    try {
        app.parse(words);
        const CLI::App* command = named();
        if (command == nullptr) {
            // --json alone names no command: it asks for the error as a document.
            std::vector<std::string> rest = app.remaining();
            std::erase(rest, "--json");
            if (rest.empty()) throw UsageError{"缺少命令：products、analyze、clean 或 schedule"};
            // A first word with a dash is no command name; it falls through to RefuseLeftOver,
            // which reports an unknown option. Either way a null command has thrown before it is
            // dereferenced further down.
            if (!rest.front().starts_with('-')) throw UsageError{"没有这个命令：" + rest.front()};
        }
        // Includes the words left over in subcommands. Once a command is named, a --json found
        // here stood where it isn't an option, such as before the command, and is refused like any
        // other.
        std::vector<std::string> leftOver = app.remaining(true);
        if (command == nullptr) std::erase(leftOver, "--json");
        RefuseLeftOver(leftOver);
        // Comes after the leftovers, so "schedule foo" complains about foo rather than about a
        // missing subcommand.
        if (command == &schedule) throw UsageError{"schedule 需要 add、list、remove 或 run"};
        if (command == &analyze || command == &clean || command == &scheduleAdd) request.product = ProductNamed(product);
        RefuseBlankCategories(request);
        request.failAbove = ThresholdNamed(failAbove);
        // Commands that delete must be told what to delete; analyze may go without a choice and
        // then looks at all categories.
        if ((command == &clean || command == &scheduleAdd) && request.categories.empty() && !request.recommended && !request.all)
            throw UsageError{FullName(*command) + " 需要 --category、--recommended 或 --all 说明清理哪些项目"};
        if (command == &scheduleAdd) request.when = WhenNamed(trigger);
        // Null for commands that have no --log. The count tells a blank value from an absent
        // option: an empty name would otherwise read as no log wanted, and the run would silently
        // write none.
        const CLI::Option* log = command->get_option_no_throw("--log");
        if (log != nullptr && log->count() > 0 && Trim(request.log).empty())
            throw UsageError{"--log 的文件名不能为空"};
        if ((command == &scheduleRemove || command == &scheduleRun) && Trim(request.taskName).empty())
            throw UsageError{"缺少任务名称（schedule list 列出的）"};
    } catch (const CLI::CallForHelp&) {
        // Thrown during the parse, before the checks above, so "clean --help" works without a
        // product.
        const CLI::App* asked = named();
        return {Parsed::Kind::Help, std::nullopt, HelpOf(asked != nullptr ? *asked : app), "", "", false};
    } catch (const CLI::CallForAllHelp&) {
        return {Parsed::Kind::Help, std::nullopt, app.help("", CLI::AppFormatMode::All), "", "", false};
    } catch (const CLI::CallForVersion& version) {
        return {Parsed::Kind::Version, std::nullopt, std::string(version.what()) + "\n", "", "", false};
    } catch (const CLI::ParseError& error) {
        // CLI11 derives its help and version exceptions from ParseError, so this handler must stay
        // below theirs or it would turn them into usage errors.
        return usageError(ProblemOf(error));
    } catch (const UsageError& error) {
        return usageError(error.problem);
    }

    // products has no row here: it keeps the command a default Request starts with. A new command
    // needs its own row, or it would run as that default.
    const std::pair<const CLI::App*, Command> kinds[] = {
        {&analyze, Command::Analyze}, {&clean, Command::Clean}, {&scheduleAdd, Command::ScheduleAdd},
        {&scheduleList, Command::ScheduleList}, {&scheduleRemove, Command::ScheduleRemove}, {&scheduleRun, Command::ScheduleRun}};
    for (const auto& [command, kind] : kinds)
        if (command->parsed()) request.command = kind;
    return {Parsed::Kind::Request, std::move(request), "", "", "", false};
}

}  // namespace sorvex::cli
