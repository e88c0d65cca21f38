#pragma once
// Starting Sorvex.exe for a scenario: the path ctest gives, and the chooser once it is shown.

#include "driver/driver.h"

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

// The title every window of this build starts with.
inline constexpr char kAppTitle[] = "Sorvex  Ver.2.0.0.221";

// Presses the chooser's button of a checklist cleaner and waits for that window, titled
// kAppTitle + `titleSuffix`, and for the chooser to hide; throws Error when either fails.
Window OpenChecklistWindow(const RunningSorvex& app, const std::string& button, const std::string& titleSuffix);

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

}  // namespace e2e
