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
    std::string problem;
};

// The help in Chinese: CLI11 writes its headings and badges from these labels.
void SpeakChinese(CLI::App& app) {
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

void AddCommonFlags(CLI::App& command, Request& request) {
    Listed(command.add_flag("--json", request.json, "输出一个 JSON 文档（格式见 docs/cli.md）"));
    Listed(command.add_flag("--quiet", request.quiet, "不显示进度和文字报告，只以退出码说明结果"));
}

void AddProduct(CLI::App& command, std::string& product) {
    command.add_option("PRODUCT", product, "产品：" + std::string(kProductChoice) + "（不分大小写）")->type_name("");
}

void AddCategories(CLI::App& command, Request& request) {
    Listed(command.add_option("--category", request.categories, "清理项目：窗口中的名称，或 analyze 列出的编号（可重复）")
               ->type_name("名称或编号")
               ->expected(1)
               ->take_all()
               ->allow_extra_args(false));
    Listed(command.add_flag("--recommended", request.recommended, "推荐的清理项目"));
    Listed(command.add_flag("--summary", request.summary, "只给出每个清理项目的文件数和大小，不列出每个文件"));
}

// A command's help, its usage line naming the program too.
std::string HelpOf(const CLI::App& command) {
    return command.get_parent() == nullptr ? command.help() : command.help(kProgram);
}

// The command's first help line, "用法: ...", which a usage error ends with.
std::string UsageLine(const CLI::App& command) {
    const std::string help = HelpOf(command);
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
    const auto option = std::find_if(words.begin(), words.end(), [](const std::string& word) { return word.starts_with('-'); });
    if (option != words.end()) throw UsageError{"没有这个选项：" + *option};
    throw UsageError{"多余的参数：" + Joined(words)};
}

// The sentence for what CLI11 itself refused; its own messages are English.
std::string ProblemOf(const CLI::ParseError& error) {
    const std::string what = error.what();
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

std::optional<std::int64_t> ThresholdNamed(const std::optional<std::string>& word) {
    if (!word) return std::nullopt;
    const std::optional<std::int64_t> bytes = ParseByteSize(*word);
    if (!bytes) throw UsageError{"--fail-above 的大小不对：" + *word + "（例如 500MB；单位 B、KB、MB、GB、TB，按 1024 进位）"};
    return bytes;
}

void RefuseBlankCategories(const Request& request) {
    for (const std::string& word : request.categories)
        if (Trim(word).empty()) throw UsageError{"--category 的名称不能为空"};
}

}  // namespace

std::string_view ProgramVersion() { return SORVEX_VERSION; }

const char* CommandLineName(ProductId product) {
    for (const auto& [name, id] : ProductNames())
        if (id == product) return name.c_str();
    return "";
}

Parsed ParseCommandLine(const std::vector<std::string>& arguments) {
    Request request;
    std::string product;
    CLI::App app{"Sorvex：查找并清理 QQ2008、QQ2009、QQ游戏大厅和 QQLive 的垃圾文件", kProgram};
    SpeakChinese(app);
    app.require_subcommand(0, 1);
    app.allow_extras();
    Listed(app.set_help_all_flag("--help-all", "所有命令的帮助"));
    Listed(app.set_version_flag("--version", std::string(kProgram) + " " + std::string(ProgramVersion()), "显示版本"));

    CLI::App& products = AddCommand(app, "products", "列出找到的产品、位置以及找到的方式");
    AddCommonFlags(products, request);

    CLI::App& analyze = AddCommand(app, "analyze", "列出清理计划中每个项目的文件数和大小，不删除任何文件");
    AddProduct(analyze, product);
    AddCategories(analyze, request);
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
    AddCommonFlags(clean, request);

    const std::vector<CLI::App*> commands = {&products, &analyze, &clean};
    const auto named = [&]() -> const CLI::App* {
        for (const CLI::App* command : commands)
            if (command->parsed()) return command;
        return nullptr;
    };
    const auto usageError = [&](std::string problem) {
        const CLI::App* command = named();
        Parsed parsed;
        parsed.kind = Parsed::Kind::UsageError;
        parsed.problem = std::move(problem);
        parsed.command = command != nullptr ? command->get_name() : "";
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
            if (rest.empty()) throw UsageError{"缺少命令：products、analyze 或 clean"};
            if (!rest.front().starts_with('-')) throw UsageError{"没有这个命令：" + rest.front()};
        }
        std::vector<std::string> leftOver = app.remaining(true);
        if (command == nullptr) std::erase(leftOver, "--json");
        RefuseLeftOver(leftOver);
        if (command != &products) request.product = ProductNamed(product);
        RefuseBlankCategories(request);
        request.failAbove = ThresholdNamed(failAbove);
        if (command == &clean && request.categories.empty() && !request.recommended && !request.all)
            throw UsageError{"clean 需要 --category、--recommended 或 --all 说明清理哪些项目"};
    } catch (const CLI::CallForHelp&) {
        const CLI::App* asked = named();
        return {Parsed::Kind::Help, std::nullopt, HelpOf(asked != nullptr ? *asked : app), "", "", false};
    } catch (const CLI::CallForAllHelp&) {
        return {Parsed::Kind::Help, std::nullopt, app.help("", CLI::AppFormatMode::All), "", "", false};
    } catch (const CLI::CallForVersion& version) {
        return {Parsed::Kind::Version, std::nullopt, std::string(version.what()) + "\n", "", "", false};
    } catch (const CLI::ParseError& error) {
        return usageError(ProblemOf(error));
    } catch (const UsageError& error) {
        return usageError(error.problem);
    }

    request.command = analyze.parsed() ? Command::Analyze : clean.parsed() ? Command::Clean : Command::Products;
    return {Parsed::Kind::Request, std::move(request), "", "", "", false};
}

}  // namespace sorvex::cli
