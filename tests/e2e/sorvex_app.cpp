/*
 * Drives the program from outside, through its windows, message boxes and controls, so that
 * scenarios share one way of opening a cleaner, running it and reading it back. StartSorvex comes
 * first, and the RunningSorvex it returns supplies the process id by which later waits look for
 * windows and boxes. Each step waits for its visible effect before returning, so calls can follow
 * each other without sleeps. A step that leaves the scenario nowhere to go throws Error, while a
 * wrong folder or tick is only recorded as a test failure.
 */
#include "sorvex_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace e2e {

std::string SorvexExe() {
    const char* exe = std::getenv("SORVEX_EXE");
    // An unset variable and an empty one are both refused.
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
    // QQLive's window leaves the chooser on screen, so it cannot be opened through this function.
    if (!app.chooser.waitHidden()) throw Error("the chooser stayed on screen behind " + titleSuffix);
    return cleaner;
}

Window ReopenChooserForQqLive(const RunningSorvex& app, const Window& cleaner) {
    cleaner.close();
    if (!cleaner.waitGone() || !app.chooser.waitShown()) throw Error("the chooser did not come back");
    app.chooser.control("Button", "QQLive所产生的缓存文件").click();
    // The box comes up before QQLive's window does, so waiting for the window first would time
    // out.
    waitForMessageBox(app.process.id()).press(IDOK);  // close QQLive first
    return waitForWindowStartingWith(std::string(kAppTitle) + "——QQLive缓存文件清理", app.process.id());
}

std::vector<bool> TickedAllBut(int count, std::initializer_list<int> unticked) {
    std::vector<bool> ticked(static_cast<std::size_t>(count), true);
    // An index outside the list, negative ones included, makes at() throw. TickedAllBut(4, {1})
    // gives true, false, true, true.
    for (const int index : unticked) ticked.at(static_cast<std::size_t>(index)) = false;
    return ticked;
}

Window OpenChecklistAndCheckTicks(const RunningSorvex& app, const ChecklistOpening& opening) {
    const Window cleaner = OpenChecklistWindow(app, opening.button, opening.titleSuffix);
    EXPECT_EQ(cleaner.controlOfClass("Edit", 0).text(), opening.folder);
    const ListBox checklist(cleaner.controlOfClass("ListBox", 0));
    // A window with other categories is not the one the scenario goes on with.
    if (checklist.itemCount() != static_cast<int>(opening.ticked.size()))
        throw Error(opening.titleSuffix + " shows " + std::to_string(checklist.itemCount()) + " categories, not " +
                    std::to_string(opening.ticked.size()));
    // The count check above keeps opening.ticked[i] in range. A tick is nonzero item data, not the
    // list box's selection.
    for (int i = 0; i < checklist.itemCount(); ++i)
        EXPECT_EQ(checklist.itemData(i) != 0, opening.ticked[static_cast<std::size_t>(i)]) << checklist.itemText(i);
    return cleaner;
}

void PressGoAndConfirm(const RunningSorvex& app, const Window& cleaner) {
    cleaner.control("Button", "开始清理(&Go)").click();
    const MessageBoxWindow confirmation = waitForMessageBox(app.process.id());
    if (confirmation.caption() != "提示") throw Error("Go asked no confirmation but showed " + confirmation.text());
    confirmation.press(IDYES);
}

MessageBoxWindow WaitForResult(const RunningSorvex& app) {
    using namespace std::chrono_literals;
    // The sweep itself runs during this wait, hence the long limit. Another box, such as the
    // question about a running product, ends it with an Error quoting that box.
    MessageBoxWindow result = waitForMessageBox(app.process.id(), 120s);
    if (result.caption() != "清理完毕！") throw Error("the run ended with " + result.text());
    return result;
}

MessageBoxWindow GoAndConfirm(const RunningSorvex& app, const Window& cleaner) {
    PressGoAndConfirm(app, cleaner);
    return WaitForResult(app);
}

std::vector<bool> TicksOf(const ListBox& checklist) {
    std::vector<bool> ticks;
    for (int i = 0; i < checklist.itemCount(); ++i) ticks.push_back(checklist.itemData(i) != 0);
    return ticks;
}

namespace {

// Focus belongs to the thread that owns the window, so it has to be asked of that thread. A failed
// query gives an all-null result, which the polling callers take as "not yet".
GUITHREADINFO ThreadOf(const Window& window) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the size is set beforehand.
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window.handle(), nullptr), &info)) return {};
    return info;
}

// The control of `window` that holds the keyboard focus; null when none of them does.
HWND FocusIn(const Window& window) {
    // IsChild is false for the window itself, so focus on the bare window counts as none.
    const HWND focus = ThreadOf(window).hwndFocus;
    return focus && IsChild(window.handle(), focus) ? focus : nullptr;
}

// Posts a Tab key to the focused control (or the window when nothing has the focus yet) and waits
// for the focus to leave it.
HWND PressTab(const Window& window, HWND from) {
    // Posted rather than sent, so that the key passes through the program's message loop, where
    // dialog navigation handles Tab.
    PostMessageW(from ? from : window.handle(), WM_KEYDOWN, VK_TAB, 0);
    HWND to = nullptr;
    // With a null `from`, the first control to take the focus ends the wait. A window with a
    // single tab stop runs into the Error.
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

// The folder dialog: a dialog of the process holding the folder tree.
std::optional<Window> FindFolderDialog(DWORD process) {
    // Message boxes share the dialog class #32770, so only the tree inside tells the folder dialog
    // apart.
    for (const Window& window : topLevelWindows(process)) {
        if (!window.isVisible() || !sameClassName(window.className(), "#32770")) continue;
        for (const Control& control : window.controls())
            if (sameClassName(control.className(), "SysTreeView32")) return window;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> TabRound(const Window& window, std::size_t limit) {
    // A window just shown places its own focus as it becomes active; a Tab pressed before that
    // would race it and skip a control.
    if (!poll([&] { return ThreadOf(window).hwndActive == window.handle(); }))
        throw Error(window.title() + " never became the active window");
    HWND start = nullptr;
    // The result is ignored on purpose: a window that places no focus within two seconds is
    // entered with a Tab instead.
    poll([&] { return (start = FocusIn(window)) != nullptr; }, std::chrono::seconds(2));
    if (!start) start = PressTab(window, start);
    std::vector<std::string> reached;
    HWND at = start;
    for (std::size_t presses = 0; presses < limit; ++presses) {
        at = PressTab(window, at);
        reached.push_back(TabStopName(at));
        // The start is recorded before this test, so it closes the list: stops A, B, C begun on A
        // give B, C, A. The comparison is by handle, since two controls can share a name.
        if (at == start) return reached;
    }
    throw Error("Tab never came back to where it started in " + window.title());
}

// Turns B, C, A into A, B, C for `first` A. With repeated names the earliest one leads.
std::vector<std::string> StartingWith(std::vector<std::string> round, const std::string& first) {
    const auto at = std::find(round.begin(), round.end(), first);
    if (at == round.end()) return {};
    std::rotate(round.begin(), at, round.end());
    return round;
}

void WhileRunPaused(const RunningSorvex& app, const Window& cleaner, const std::function<void()>& act) {
    cleaner.control("Button", "浏览(&V)").click();
    const std::optional<Window> dialog = pollFor([&] { return FindFolderDialog(app.process.id()); }, kDefaultTimeout);
    if (!dialog) throw Error("Browse opened no folder dialog during the run");
    // The destructor cancels the dialog even when `act` throws; otherwise the run would stay held.
    // It posts the command and does not wait for the dialog to close.
    struct Resume {
        const Window& dialog;
        ~Resume() { PostMessageW(dialog.handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }
    } resume{*dialog};
    act();
}

std::string Qq2008ResultText(std::int64_t files, std::int64_t kilobytes) {
    // KB * 100 / 1024 reduces to KB * 25 / 256, which keeps the sum in integers.
    const std::int64_t scaled = kilobytes * 25;  // hundredths of a megabyte, times 256
    // A remainder of exactly 128 is the half and is dropped: 128 KB gives 3200, that is 12
    // remainder 128, so 0.12. 129 KB leaves 153 and becomes 0.13.
    const std::int64_t hundredths = scaled / 256 + (scaled % 256 > 128 ? 1 : 0);
    std::string megabytes = std::to_string(hundredths / 100);
    // 1024 KB gives 100 hundredths and prints "1", 1536 KB prints "1.5", and 51 KB prints "0.05"
    // because the tens digit is written even when it is zero.
    if (const std::int64_t fraction = hundredths % 100) {
        megabytes += '.';
        megabytes += std::to_string(fraction / 10);
        if (fraction % 10) megabytes += std::to_string(fraction % 10);
    }
    return "一共删除了 " + std::to_string(files) + " 个文件。\r\n一共释放了 " + std::to_string(kilobytes) +
           "KB 大小的空间、\r\n合计释放了 " + megabytes + "MB 大小的空间。";
}

}  // namespace e2e
