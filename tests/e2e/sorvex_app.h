#pragma once
// Starting Sorvex.exe for a scenario: the path ctest gives, and the chooser once it is shown.

#include "driver/driver.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace e2e {

// The program under test, from SORVEX_EXE.
std::string SorvexExe();

struct RunningSorvex {
    Process process;
    Window chooser;
};

// Starts Sorvex.exe and waits for its chooser.
RunningSorvex StartSorvex();

// Presses a checklist window's Go, answers the confirmation ("提示") Yes and waits for the result
// box ("清理完毕！"), which it returns still open; throws Error when another box comes instead.
MessageBoxWindow GoAndConfirm(const RunningSorvex& app, const Window& cleaner);
// The same in two steps, for a test that acts while the run goes: Go and Yes, then the result box.
void PressGoAndConfirm(const RunningSorvex& app, const Window& cleaner);
MessageBoxWindow WaitForResult(const RunningSorvex& app);

// The ticks of a checklist, item by item.
std::vector<bool> TicksOf(const ListBox& checklist);

// The title every window of this build starts with.
inline constexpr char kAppTitle[] = "Sorvex  Ver.2.0.0.221";

// Presses the chooser's button of a checklist cleaner and waits for that window, titled
// kAppTitle + `titleSuffix`, and for the chooser to hide; throws Error when either fails.
Window OpenChecklistWindow(const RunningSorvex& app, const std::string& button, const std::string& titleSuffix);

// Closes a checklist window and waits for the chooser to come back, then opens QQLive's window
// from it, answering the "close QQLive first" box; throws Error when either fails.
Window ReopenChooserForQqLive(const RunningSorvex& app, const Window& cleaner);

// How a checklist window comes up from the chooser: its button there, the end of its title, the
// folder it finds and, for each category in the order shown, whether it comes ticked.
struct ChecklistOpening {
    std::string button;
    std::string titleSuffix;
    std::string folder;
    std::vector<bool> ticked;
};

// `count` categories, all ticked but those at `unticked`.
std::vector<bool> TickedAllBut(int count, std::initializer_list<int> unticked);

// Opens the window with OpenChecklistWindow and checks, as failures of the running test, that it
// shows the folder and the ticks `opening` gives; throws Error when it lists another number of
// categories.
Window OpenChecklistAndCheckTicks(const RunningSorvex& app, const ChecklistOpening& opening);
// Presses Tab in `window` as a user would, again and again, until the keyboard focus comes back to
// the control it started on, and gives every control it reached in the order reached, beginning
// with the one after the start. Each is named as a user tells it apart: a button by its caption,
// any other control by its class. Throws Error when a press moves no focus or the focus has not
// come back after `limit` presses.
std::vector<std::string> TabRound(const Window& window, std::size_t limit = 32);

// The round of TabRound turned so that it begins with `first`; empty when `first` is not in it.
std::vector<std::string> StartingWith(std::vector<std::string> round, const std::string& first);

// Holds a checklist window's run where it stands and calls `act`: presses Browse, which stays
// usable during a run, so the run's own message pump opens the folder dialog, and the dialog's
// modal loop keeps the run from going on until the dialog is cancelled, which happens once `act`
// returns or throws. Throws Error when no folder dialog opens.
void WhileRunPaused(const RunningSorvex& app, const Window& cleaner, const std::function<void()>& act);

// The result box of a QQ2008 run that deleted `files` files and freed `kilobytes` KB: its
// megabytes in hundredths, a half going toward zero, no trailing zeros.
std::string Qq2008ResultText(std::int64_t files, std::int64_t kilobytes);


}  // namespace e2e
