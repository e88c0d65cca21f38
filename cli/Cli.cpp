#include "cli/Cli.h"

#include "base/PathText.h"
#include "cli/CommandLine.h"
#include "cli/Products.h"
#include "cli/Report.h"
#include "cli/ReportOutput.h"
#include "cleaners/AppContext.h"
#include "cleanup/FolderTools.h"

#include <map>
#include <set>
#include <string>

namespace sorvex::cli {

namespace {

constexpr const char* kCommandNames[] = {"products", "analyze", "clean"};

constexpr std::string_view kQuestion = "确定要删除这些文件吗？(y/N) ";

std::string ReasonName(KeptBecause reason) {
    switch (reason) {
    case KeptBecause::KeptName: return "keptName";
    case KeptBecause::FolderLink: return "folderLink";
    case KeptBecause::Link: return "link";
    case KeptBecause::Protected: return "protected";
    case KeptBecause::Unsafe: return "unsafe";
    case KeptBecause::Unlisted: return "unlisted";
    }
    return "unsafe";
}

// What a run's report makes of a command: a folder refused as unsafe weighs more than a file that
// stayed, since it may hide far more.
ExitCode OutcomeOf(const SweepReport& report) {
    if (report.unsafeFolders > 0) return ExitCode::RefusedAsUnsafe;
    if (report.undeleted > 0) return ExitCode::SomeFilesLeft;
    return ExitCode::Done;
}

enum class Answer { Yes, No, None };

Answer AnswerOf(const std::optional<std::string>& line) {
    if (!line) return Answer::None;
    const std::string word = FoldCase(Trim(*line));
    return word == "y" || word == "yes" || word == "是" ? Answer::Yes : Answer::No;
}

class CommandRun {
public:
    CommandRun(const Request& request, Services& sys, Console& console)
        : request_(request), sys_(sys), console_(console) {
        report_.command = kCommandNames[static_cast<int>(request.command)];
        report_.dryRun = request.dryRun;
    }

    int run() {
        if (request_.command == Command::Products) {
            for (ProductId id : kAllProducts) report_.products.push_back(OpenProduct(sys_, app_, id)->find());
        } else {
            productCommand();
        }
        write();
        return static_cast<int>(report_.exitCode);
    }

private:
    void productCommand() {
        const std::unique_ptr<Product> product = OpenProduct(sys_, app_, *request_.product);
        report_.products.push_back(product->find());
        const ProductReport& found = report_.products.back();
        if (!found.found) {
            fail(ExitCode::ProductNotFound, found.name + " 未找到：" + found.problem);
            return;
        }
        const std::vector<CategoryChoice> choices = product->categories();
        std::string unknown;
        std::vector<int> chosen = ChosenCategories(choices, request_, unknown);
        if (!unknown.empty()) {
            std::string names;
            for (std::size_t index = 0; index < choices.size(); ++index)
                names += "\n  " + std::to_string(index + 1) + " " + choices[index].name;
            fail(ExitCode::BadUsage, "没有这个清理项目：" + unknown + "。" + found.name + " 的清理项目：" + names);
            return;
        }
        // analyze without a choice looks at every category.
        if (chosen.empty() && request_.categories.empty() && !request_.recommended) {
            for (int index = 0; index < static_cast<int>(choices.size()); ++index) chosen.push_back(index);
        }
        for (int index : chosen) report_.categories.push_back({index + 1, choices[index].name, Figures{}, {}, {}});
        const std::set<int> chosenSet(chosen.begin(), chosen.end());
        const IsTicked isChosen = [&chosenSet](int category) { return chosenSet.contains(category); };

        // Files a running product holds open must not be pulled from under it; a dry run deletes nothing.
        if (deletes() && product->isRunning()) {
            fail(ExitCode::ProductRunning, found.name + " 正在运行（" + std::string(product->programName()) +
                                               "），请先关闭它再清理。未删除任何文件。");
            return;
        }

        SweepRun planning(sys_, SweepRun::Mode::Planning);
        product->sweep(planning, isChosen);
        fillCategories(planning.plan());
        report_.exitCode = OutcomeOf(planning.report());
        if (!deletes()) return;

        if (!request_.yes && !confirmed()) return;
        SweepRun deleting(sys_, SweepRun::Mode::Deleting);
        product->sweep(deleting, isChosen);
        report_.sweep = outcomeOf(planning.plan(), deleting.plan());
        report_.exitCode = OutcomeOf(deleting.report());
    }

    bool deletes() const { return request_.command == Command::Clean && !request_.dryRun; }

    // Each chosen category's share of the plan, in the order the sweep goes.
    void fillCategories(const SweepPlan& plan) {
        std::map<int, CategoryReport*> byIndex;
        for (CategoryReport& category : report_.categories) byIndex[category.number - 1] = &category;
        Figures total;
        for (const PlannedFile& file : plan.files) {
            const auto category = byIndex.find(file.category);
            if (category == byIndex.end()) continue;
            const auto bytes = static_cast<std::int64_t>(file.bytes);
            category->second->files.push_back({file.path, bytes});
            ++category->second->planned->files;
            category->second->planned->bytes += bytes;
            ++total.files;
            total.bytes += bytes;
        }
        for (const KeptEntry& kept : plan.kept) {
            const auto category = byIndex.find(kept.category);
            if (category != byIndex.end()) category->second->kept.push_back({kept.path, ReasonName(kept.reason)});
        }
        report_.planned = total;
    }

    // What went, and the planned files still there: refused by the system, or not reached once the
    // sweep of their folder stopped at a refusal.
    SweepOutcome outcomeOf(const SweepPlan& planned, const SweepPlan& deleted) {
        SweepOutcome outcome;
        std::set<std::string> gone;
        for (const PlannedFile& file : deleted.files) {
            gone.insert(file.path);
            ++outcome.deleted.files;
            outcome.deleted.bytes += static_cast<std::int64_t>(file.bytes);
        }
        for (const PlannedFile& file : planned.files) {
            if (!gone.contains(file.path) && sys_.fileExists(file.path)) outcome.left.push_back({file.path, "notDeleted"});
        }
        return outcome;
    }

    // Shows the plan's figures and asks on the console; the answer and the figures go to standard
    // error, so standard output keeps one document.
    bool confirmed() {
        console_.writeError(ReportText(report_, false));
        console_.writeError(kQuestion);
        switch (AnswerOf(console_.readLine())) {
        case Answer::Yes:
            return true;
        case Answer::No:
            fail(ExitCode::Done, "已取消，未删除任何文件。");
            return false;
        case Answer::None:
            break;
        }
        fail(ExitCode::BadUsage, "没有得到回答，未删除任何文件；从脚本清理请加 --yes。");
        return false;
    }

    void fail(ExitCode code, std::string message) {
        report_.exitCode = code;
        report_.message = std::move(message);
    }

    void write() {
        if (request_.json) {
            console_.writeData(ReportJson(report_));
            return;
        }
        const std::string text = ReportText(report_, request_.dryRun);
        const bool failed = report_.exitCode == ExitCode::BadUsage || report_.exitCode == ExitCode::ProductNotFound ||
                            report_.exitCode == ExitCode::ProductRunning;
        if (failed) console_.writeError(text); else console_.writeOut(text);
    }

    const Request& request_;
    Services& sys_;
    Console& console_;
    AppContext app_;
    Report report_;
};

}  // namespace

int RunCli(const std::vector<std::string>& arguments, Services& sys, Console& console) {
    const Parsed parsed = ParseCommandLine(arguments);
    if (!parsed.request) {
        if (parsed.isHelp) {
            console.writeOut(parsed.text);
            return static_cast<int>(ExitCode::Done);
        }
        console.writeError(parsed.text);
        return static_cast<int>(ExitCode::BadUsage);
    }
    return CommandRun(*parsed.request, sys, console).run();
}

}  // namespace sorvex::cli
