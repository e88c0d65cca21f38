#include "sorvex_app.h"

#include <cstdlib>

namespace e2e {

std::string SorvexExe() {
    const char* exe = std::getenv("SORVEX_EXE");
    if (!exe || !*exe) throw Error("SORVEX_EXE names no program; run the scenario through ctest");
    return exe;
}

RunningSorvex StartSorvex() {
    Process process = Process::start(SorvexExe());
    Window chooser = waitForWindow(kAppTitle, process.id());
    return {std::move(process), chooser};
}

Window OpenChecklistWindow(const RunningSorvex& app, const std::string& button, const std::string& titleSuffix) {
    app.chooser.control("Button", button).click();
    const Window cleaner = waitForWindow(kAppTitle + titleSuffix, app.process.id());
    if (!app.chooser.waitHidden()) throw Error("the chooser stayed on screen behind " + titleSuffix);
    return cleaner;
}

MessageBoxWindow GoAndConfirm(const RunningSorvex& app, const Window& cleaner) {
    using namespace std::chrono_literals;
    cleaner.control("Button", "开始清理(&Go)").click();
    const MessageBoxWindow confirmation = waitForMessageBox(app.process.id());
    if (confirmation.caption() != "提示") throw Error("Go asked no confirmation but showed " + confirmation.text());
    confirmation.press(IDYES);
    MessageBoxWindow result = waitForMessageBox(app.process.id(), 120s);
    if (result.caption() != "清理完毕！") throw Error("the run ended with " + result.text());
    return result;
}

}  // namespace e2e
