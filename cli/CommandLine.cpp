/*
 * Turns the argument words into a Request, or into the help or error text to print instead.
 * ParseCommandLine describes the three commands to CLI11, whose options write straight into one
 * local Request while parsing; the product's name and the command are filled in afterwards. Help
 * and errors both arrive as exceptions and leave as a Parsed without a request, told apart by its
 * flag.
 */
#include "cli/CommandLine.h"

#include "base/PathText.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

namespace sorvex::cli {

namespace {

constexpr const char* kProgram = "sorvex-cli";

// The keys are in lower case because the lookup folds the typed word first. The map is static, so
// the pointers CommandLineName hands out stay valid.
const std::map<std::string, ProductId>& ProductNames() {
    static const std::map<std::string, ProductId> names = {
        {"qq2008", ProductId::Qq2008},
        {"qq2009", ProductId::Qq2009},
        {"qqgame", ProductId::QqGame},
        {"qqlive", ProductId::QqLive},
    };
    return names;
}

// The flag is bound to the field by reference, so the request must outlive the parse. Several
// commands can bind the same field because only one of them is accepted per run.
void AddJsonFlag(CLI::App& command, Request& request) {
    command.add_flag("--json", request.json, "输出一个 JSON 文档（格式见 docs/cli.md）");
}

void AddProduct(CLI::App& command, std::string& product) {
    std::vector<std::string> names;
    for (const auto& entry : ProductNames()) names.push_back(entry.first);
    command.add_option("PRODUCT", product, "产品：qq2008、qq2009、qqgame 或 qqlive（不分大小写）")
        ->required()
        ->check(CLI::IsMember(names, CLI::ignore_case));
}

void AddCategories(CLI::App& command, Request& request) {
    // Each --category takes exactly one word and may be repeated. Without allow_extra_args(false)
    // the vector option would go on taking words: in "--category 1 qq2008" it would swallow the
    // product.
    command.add_option("--category", request.categories, "清理项目：窗口中的名称，或 analyze 列出的编号（可重复）")
        ->take_all()
        ->allow_extra_args(false);
    command.add_flag("--recommended", request.recommended, "推荐的清理项目");
}

// A command's help, its usage line naming the program too.
std::string HelpOf(const CLI::App& command) {
    return command.get_parent() == nullptr ? command.help() : command.help(kProgram);
}

// The command's first help line, "Usage: ...", which a usage error ends with.
std::string UsageLine(const CLI::App& command) {
    // Cuts from "Usage:" to the end of that line, or to the end of the text if no line break
    // follows. Help without that word is returned whole.
    const std::string help = HelpOf(command);
    const std::size_t usage = help.find("Usage:");
    if (usage == std::string::npos) return help;
    const std::size_t end = help.find('\n', usage);
    return help.substr(usage, end == std::string::npos ? std::string::npos : end - usage);
}

}  // namespace

const char* CommandLineName(ProductId product) {
    for (const auto& [name, id] : ProductNames())
        if (id == product) return name.c_str();
    return "";
}

Parsed ParseCommandLine(const std::vector<std::string>& arguments) {
    Request request;
    std::string product;
    CLI::App app{"Sorvex：查找并清理 QQ2008、QQ2009、QQ游戏大厅和 QQLive 的垃圾文件", kProgram};
    // Exactly one command: none at all is a parse error too.
    app.require_subcommand(1, 1);
    app.set_help_all_flag("--help-all", "所有命令的帮助");

    CLI::App& products = *app.add_subcommand("products", "列出找到的产品、位置以及找到的方式");
    AddJsonFlag(products, request);

    CLI::App& analyze = *app.add_subcommand("analyze", "列出清理计划中每个项目的文件数和大小，不删除任何文件");
    AddProduct(analyze, product);
    AddCategories(analyze, request);
    AddJsonFlag(analyze, request);

    CLI::App& clean = *app.add_subcommand("clean", "按清理计划删除文件");
    AddProduct(clean, product);
    AddCategories(clean, request);
    clean.add_flag("--all", request.all, "所有清理项目");
    clean.add_flag("--dry-run", request.dryRun, "只列出清理计划，不删除任何文件");
    clean.add_flag("--yes", request.yes, "不再询问，直接清理");
    AddJsonFlag(clean, request);

    // CLI11 takes the words last first.
    std::vector<std::string> words(arguments.rbegin(), arguments.rend());
    // The command whose usage line ends an error message; the program itself until a command is
    // known.
    const CLI::App* failing = &app;
    try {
        app.parse(words);
        // None of the three options is required on its own, so CLI11 cannot check this by itself.
        // Throwing its error type sends the case through the same handler as other usage errors.
        // Analyze has no such check, since it deletes nothing.
        if (clean.parsed() && request.categories.empty() && !request.recommended && !request.all) {
            failing = &clean;
            throw CLI::RequiredError("--category, --recommended 或 --all");
        }
    } catch (const CLI::CallForHelp&) {
        // CLI11 derives both help exceptions from ParseError, so their handlers must stand before
        // the general one, or help would be reported as an error.
        const CLI::App* asked = products.parsed() ? &products : analyze.parsed() ? &analyze : clean.parsed() ? &clean : &app;
        return {std::nullopt, HelpOf(*asked), true};
    } catch (const CLI::CallForAllHelp&) {
        return {std::nullopt, app.help("", CLI::AppFormatMode::All), true};
    } catch (const CLI::ParseError& error) {
        if (failing == &app) {
            for (const CLI::App* command : {&products, &analyze, &clean})
                if (command->parsed()) failing = command;
        }
        std::ostringstream text;
        text << kProgram << ": " << error.what() << "\n" << UsageLine(*failing) << "\n";
        return {std::nullopt, text.str(), false};
    }

    // Empty only for the products command. Otherwise the word has passed the IsMember check, so
    // at() finds it.
    if (!product.empty()) request.product = ProductNames().at(FoldCase(product));
    request.command = analyze.parsed() ? Command::Analyze : clean.parsed() ? Command::Clean : Command::Products;
    return {std::move(request), "", false};
}

}  // namespace sorvex::cli
