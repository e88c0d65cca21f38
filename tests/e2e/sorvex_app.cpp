#include "sorvex_app.h"

#include <algorithm>
#include <chrono>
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

namespace {

GUITHREADINFO ThreadOf(const Window& window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window.handle(), nullptr), &info)) return {};
    return info;
}

// The control of `window` that holds the keyboard focus; null when none of them does.
HWND FocusIn(const Window& window) {
    const HWND focus = ThreadOf(window).hwndFocus;
    return focus && IsChild(window.handle(), focus) ? focus : nullptr;
}

// Posts a Tab key to the focused control (or the window when nothing has the focus yet) and waits
// for the focus to leave it.
HWND PressTab(const Window& window, HWND from) {
    PostMessageW(from ? from : window.handle(), WM_KEYDOWN, VK_TAB, 0);
    HWND to = nullptr;
    if (!poll([&] {
            to = FocusIn(window);
            return to && to != from;
        }))
        throw Error("Tab moved no focus in " + window.title());
    return to;
}

std::string TabStopName(HWND control) {
    const Element element(control);
    if (sameClassName(element.className(), "Button")) return element.text();
    return element.className();
}

}  // namespace

std::vector<std::string> TabRound(const Window& window, std::size_t limit) {
    // A window just shown places its own focus as it becomes active; a Tab pressed before that
    // would race it and skip a control.
    if (!poll([&] { return ThreadOf(window).hwndActive == window.handle(); }))
        throw Error(window.title() + " never became the active window");
    HWND start = nullptr;
    poll([&] { return (start = FocusIn(window)) != nullptr; }, std::chrono::seconds(2));
    if (!start) start = PressTab(window, start);
    std::vector<std::string> reached;
    HWND at = start;
    for (std::size_t presses = 0; presses < limit; ++presses) {
        at = PressTab(window, at);
        reached.push_back(TabStopName(at));
        if (at == start) return reached;
    }
    throw Error("Tab never came back to where it started in " + window.title());
}

std::vector<std::string> StartingWith(std::vector<std::string> round, const std::string& first) {
    const auto at = std::find(round.begin(), round.end(), first);
    if (at == round.end()) return {};
    std::rotate(round.begin(), at, round.end());
    return round;
}

}  // namespace e2e
