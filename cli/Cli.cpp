#include "cli/Cli.h"

#include "cli/CommandLine.h"
#include "cli/Products.h"
#include "cli/Report.h"
#include "cli/ReportOutput.h"
#include "cleaners/AppContext.h"

#include <string>

namespace sorvex::cli {

namespace {

constexpr const char* kCommandNames[] = {"products", "analyze", "clean"};

class CommandRun {
public:
    CommandRun(const Request& request, Services& sys, Console& console)
        : request_(request), sys_(sys), console_(console) {
        report_.command = kCommandNames[static_cast<int>(request.command)];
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
        for (int index : chosen) report_.categories.push_back({index + 1, choices[index].name, {}, {}, {}});
        // Files a running product holds open must not be pulled from under it; a dry run deletes nothing.
        if (request_.command == Command::Clean && !request_.dryRun && product->isRunning()) {
            fail(ExitCode::ProductRunning, found.name + " 正在运行（" + std::string(product->programName()) +
                                               "），请先关闭它再清理。未删除任何文件。");
            return;
        }
    }

    void fail(ExitCode code, std::string message) {
        report_.exitCode = code;
        report_.message = std::move(message);
    }

    void write() {
        if (request_.json) {
            console_.writeData(ReportJson(report_));
        } else if (report_.exitCode == ExitCode::Done || !report_.message.empty()) {
            const std::string text = ReportText(report_, request_.dryRun);
            if (report_.exitCode == ExitCode::Done) console_.writeOut(text); else console_.writeError(text);
        }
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
