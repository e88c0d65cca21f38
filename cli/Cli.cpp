#include "cli/Cli.h"

#include "base/PathText.h"
#include "base/ScopeGuard.h"
#include "cli/CommandLine.h"
#include "cli/ProgressLine.h"
#include "cli/Products.h"
#include "cli/Report.h"
#include "cli/ReportOutput.h"
#include "cli/RunLogFile.h"
#include "cli/ScheduleCommand.h"
#include "cleanup/Sweep.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace sorvex::cli {

namespace {

// Indexed by the numeric value of Command, so the order must follow that enum. ReportJson compares
// against "products" and "clean" to decide which keys to write, so a renamed command has to be
// changed there as well.
constexpr const char* kCommandNames[] = {"products", "analyze", "clean"};

bool IsScheduleCommand(Command command) {
    return command == Command::ScheduleAdd || command == Command::ScheduleList || command == Command::ScheduleRemove ||
           command == Command::ScheduleRun;
}

constexpr std::string_view kQuestion = "确定要删除这些文件吗？(y/N) ";

std::string ReasonName(KeptBecause reason) {
    switch (reason) {
    case KeptBecause::KeptName: return "keptName";
    case KeptBecause::FolderLink: return "folderLink";
    case KeptBecause::Link: return "link";
    case KeptBecause::Protected: return "protected";
    case KeptBecause::Unsafe: return "unsafe";
    case KeptBecause::Unlisted: return "unlisted";
    case KeptBecause::Refused: return "notDeleted";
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

// None means no line could be read. It is kept apart from No so that a clean started without
// anyone to answer ends as an error, not as a quiet cancel.
enum class Answer { Yes, No, None };

// The line is trimmed and case-folded first, so " Yes " counts as yes. An empty line is a No,
// which matches the capital N in the question.
Answer AnswerOf(const std::optional<std::string>& line) {
    if (!line) return Answer::None;
    const std::string word = FoldCase(Trim(*line));
    return word == "y" || word == "yes" || word == "是" ? Answer::Yes : Answer::No;
}

std::string FiguresText(std::int64_t files, std::int64_t bytes) {
    return std::to_string(files) + " 个文件，" + std::to_string(bytes) + " 字节";
}

Figures FiguresOf(const FolderFigures& figures) { return {figures.files, figures.bytes}; }

// The files and bytes a run has recorded so far, over all its categories.
Figures TotalOf(const SweepPlan& plan) {
    Figures total;
    for (const auto& [category, figures] : plan.totals) {
        total.files += figures.files;
        total.bytes += figures.bytes;
    }
    return total;
}

// Whether a kept entry is one the plan meant to go (a link, a folder that could not be listed or
// removed): while it stands it is left, not spared.
bool StandsInTheWay(KeptBecause reason) {
    return reason == KeptBecause::FolderLink || reason == KeptBecause::Link || reason == KeptBecause::Unlisted ||
           reason == KeptBecause::Refused;
}

// The sentence standard error gets when the report itself was lost: what was done is then told
// nowhere else.
std::string LostReportText(const Report& report) {
    std::string text = "sorvex-cli: 无法写出报告（标准输出已关闭、磁盘已满或管道已断开）。";
    if (report.sweep) text += "已删除 " + FiguresText(report.sweep->deleted.files, report.sweep->deleted.bytes) + "。";
    return text + "\n";
}

class CommandRun {
public:
    CommandRun(const Request& request, Services& sys, Console& console, RunLog& log, std::chrono::milliseconds progressEvery)
        : request_(request),
          sys_(sys),
          console_(console),
          log_(log),
          progress_(sys, console, !request.quiet && console.errorIsScreen(), progressEvery) {
        report_.command = kCommandNames[static_cast<int>(request.command)];
        report_.dryRun = request.dryRun;
        report_.summary = request.summary;
        report_.failAbove = request.failAbove;
    }

    int run() {
        // Heard until the report is out: a console closing meanwhile waits for it.
        console_.onInterrupt([this] { stop(); });
        const ScopeGuard heard([this] { console_.onInterrupt({}); });
        if (request_.command == Command::Products) {
            for (ProductId id : kAllProducts) report_.products.push_back(OpenProduct(sys_, id)->find());
        } else {
            productCommand();
        }
        progress_.finish();
        if (!request_.log.empty() && !AppendRunLogLine(log_, sys_.fullPath(request_.log), ReportJsonLine(report_))) {
            report_.exitCode = ExitCode::OutputLost;
            console_.writeError("sorvex-cli: 无法写入日志文件 " + request_.log + "\n");
        }
        if (!write()) {
            report_.exitCode = ExitCode::OutputLost;
            console_.writeError(LostReportText(report_));
        }
        return static_cast<int>(report_.exitCode);
    }

private:
    void productCommand() {
        const std::unique_ptr<Product> product = OpenProduct(sys_, *request_.product);
        report_.products.push_back(product->find());
        const ProductReport& found = report_.products.back();
        if (!found.found) {
            fail(ExitCode::ProductNotFound, found.name + " 未找到：" + found.problem);
            return;
        }
        const std::vector<CategoryChoice> choices = product->categories();
        const Choice choice = ChosenCategories(choices, request_);
        if (choice.unknown) {
            fail(ExitCode::BadUsage, UnknownCategoryText(found.name, choices, *choice.unknown));
            return;
        }
        std::vector<int> chosen = choice.chosen;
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

        // A plan that is only told as figures need not hold every file; a clean's holds them to
        // name each one that stays.
        const SweepRun::Record planned = request_.summary && !deletes() ? SweepRun::Record::Totals : SweepRun::Record::Files;
        SweepRun planning(walk_, SweepRun::Mode::Planning, planned);
        sweep(*product, planning, isChosen, [](Figures so) { return "正在查看：" + FiguresText(so.files, so.bytes); });
        fillCategories(planning.plan());
        report_.exitCode = OutcomeOf(planning.report());
        if (stopped_) {
            fail(ExitCode::Stopped, deletes() ? "已中断，未删除任何文件。" : "已中断：以上只是中断前查看到的部分。");
            return;
        }
        if (!deletes()) {
            judgeThreshold();
            return;
        }

        if (!request_.yes && !confirmed()) return;
        // Each file that went by its path: the disk cannot tell a deleted logoinfo.DAT from a
        // LogoInfo.dat kept beside it, since names are found without regard to letter case.
        SweepRun deleting(walk_, SweepRun::Mode::Deleting, SweepRun::Record::Files);
        const std::int64_t plannedFiles = report_.planned->files;
        sweep(*product, deleting, isChosen, [plannedFiles](Figures so) {
            return "已删除：" + std::to_string(so.files) + " / " + std::to_string(plannedFiles) + " 个文件，" +
                   std::to_string(so.bytes) + " 字节";
        });
        report_.sweep = outcomeOf(planning.plan(), deleting.plan());
        report_.exitCode = OutcomeOf(deleting.report());
        if (stopped_) fail(ExitCode::Stopped, "已中断：清理停在下一项之前，其余计划删除的文件没有删除。");
    }

    // A plan freeing more than the threshold is what a fleet's detection step looks for; it weighs
    // more than a refused folder, since the question asked was the size.
    void judgeThreshold() {
        if (!request_.failAbove || report_.planned->bytes <= *request_.failAbove) return;
        fail(ExitCode::AboveThreshold, "计划删除 " + std::to_string(report_.planned->bytes) + " 字节，超过 --fail-above 的 " +
                                           std::to_string(*request_.failAbove) + " 字节。");
    }

    bool deletes() const { return request_.command == Command::Clean && !request_.dryRun; }

    // One run through the product's sweep, the progress line telling `line` of its figures so far,
    // and stoppable from the console. Not started at all once a stop was asked for.
    template <typename Line>
    void sweep(Product& product, SweepRun& run, const IsTicked& isChosen, const Line& line) {
        if (stopped_) return;
        progress_.follow([&run, &line] { return line(TotalOf(run.plan())); });
        const ScopeGuard unfollowed([this] { progress_.follow({}); });
        {
            const std::lock_guard held(running_);
            run_ = &run;
        }
        const ScopeGuard ended([this] {
            const std::lock_guard held(running_);
            run_ = nullptr;
        });
        product.sweep(run, isChosen);
    }

    // From the console's thread: the run under way stops at its next entry, and none starts after.
    void stop() {
        stopped_ = true;
        const std::lock_guard held(running_);
        if (run_ != nullptr) run_->stopAtNextEntry();
    }

    // Each chosen category's share of the plan, its files in the order the sweep goes.
    void fillCategories(const SweepPlan& plan) {
        std::map<int, CategoryReport*> byIndex;
        for (CategoryReport& category : report_.categories) {
            byIndex[category.number - 1] = &category;
            const auto figures = plan.totals.find(category.number - 1);
            if (figures != plan.totals.end()) category.planned = FiguresOf(figures->second);
        }
        if (!request_.summary) {
            for (const PlannedFile& file : plan.files) {
                const auto category = byIndex.find(file.category);
                if (category != byIndex.end())
                    category->second->files.push_back({file.path, static_cast<std::int64_t>(file.bytes)});
            }
        }
        for (const KeptEntry& kept : plan.kept) {
            const auto category = byIndex.find(kept.category);
            if (category != byIndex.end()) category->second->kept.push_back({kept.path, ReasonName(kept.reason)});
        }
        Figures total;
        for (const CategoryReport& category : report_.categories) {
            total.files += category.planned->files;
            total.bytes += category.planned->bytes;
        }
        report_.planned = total;
    }

    // What went, and every entry the plan meant to go that is still there: files refused by the
    // system, not reached once the sweep of their folder stopped at a refusal, or, past the last
    // planned file that went, not reached because the run was stopped; and the links, unlistable
    // folders and folders whose removal was refused that either run kept and that still stand,
    // which leave no file of the plan behind.
    SweepOutcome outcomeOf(const SweepPlan& planned, const SweepPlan& deleted) {
        SweepOutcome outcome;
        outcome.deleted = TotalOf(deleted);
        std::set<std::string> gone;
        for (const PlannedFile& file : deleted.files) gone.insert(file.path);
        std::size_t lastGone = 0;
        for (std::size_t index = 0; index < planned.files.size(); ++index)
            if (gone.contains(planned.files[index].path)) lastGone = index + 1;
        for (std::size_t index = 0; index < planned.files.size(); ++index) {
            const std::string& path = planned.files[index].path;
            if (gone.contains(path) || !sys_.fileExists(path)) continue;
            outcome.left.push_back({path, stopped_ && index >= lastGone ? "stopped" : "notDeleted"});
        }
        std::set<std::string> named;
        for (const SweepPlan* plan : {&planned, &deleted}) {
            for (const KeptEntry& kept : plan->kept) {
                const bool stands = sys_.folderExists(kept.path) || sys_.fileExists(kept.path);
                if (StandsInTheWay(kept.reason) && stands && named.insert(kept.path).second)
                    outcome.left.push_back({kept.path, ReasonName(kept.reason)});
            }
        }
        return outcome;
    }

    // Shows the plan's figures and asks on the console; the answer and the figures go to standard
    // error, so standard output keeps one document.
    bool confirmed() {
        console_.writeError(ReportText(report_, false));
        console_.writeError(kQuestion);
        const Answer answer = AnswerOf(console_.readLine());
        if (stopped_) {
            fail(ExitCode::Stopped, "已中断，未删除任何文件。");
            return false;
        }
        switch (answer) {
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

    // False when standard output lost the report.
    bool write() {
        if (request_.json) return console_.writeData(ReportJson(report_));
        const bool failed = report_.exitCode == ExitCode::BadUsage || report_.exitCode == ExitCode::ProductNotFound ||
                            report_.exitCode == ExitCode::ProductRunning;
        if (failed) {
            console_.writeError(ReportText(report_, false));
            return true;
        }
        if (request_.quiet) return true;
        return console_.writeOut(ReportText(report_, request_.dryRun && !request_.summary));
    }

    const Request& request_;
    Services& sys_;
    Console& console_;
    RunLog& log_;
    ProgressLine progress_;
    // On this thread: the progress line reads the run between its entries (Cli.h).
    FolderWalk walk_{sys_, progress_, WalkThreads::CallingThread()};
    Report report_;
    std::atomic<bool> stopped_ = false;
    std::mutex running_;  // held while the run under way is set, cleared or told to stop
    SweepRun* run_ = nullptr;
};

// A usage error as a report, for --json: the command it was in, exit 2 and the sentence.
Report UsageReport(const Parsed& parsed) {
    Report report;
    report.command = parsed.command;
    report.exitCode = ExitCode::BadUsage;
    report.message = parsed.problem;
    return report;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments, Services& sys, Console& console, const Unattended& unattended,
           std::chrono::milliseconds progressEvery) {
    const Parsed parsed = ParseCommandLine(arguments);
    switch (parsed.kind) {
    case Parsed::Kind::Request:
        if (IsScheduleCommand(parsed.request->command))
            return RunScheduleCommand(*parsed.request, sys, unattended.scheduler, console);
        return CommandRun(*parsed.request, sys, console, unattended.log, progressEvery).run();
    case Parsed::Kind::Help:
    case Parsed::Kind::Version:
        if (console.writeOut(parsed.text)) return static_cast<int>(ExitCode::Done);
        break;
    case Parsed::Kind::UsageError: {
        console.writeError(parsed.text);
        const std::string document = parsed.command.starts_with("schedule") ? ScheduleUsageJson(parsed.command, parsed.problem)
                                                                            : ReportJson(UsageReport(parsed));
        if (!parsed.json || console.writeData(document)) return static_cast<int>(ExitCode::BadUsage);
        break;
    }
    }
    console.writeError(LostReportText({}));
    return static_cast<int>(ExitCode::OutputLost);
}

}  // namespace sorvex::cli
