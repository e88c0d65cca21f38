#pragma once
// Starting Sorvex.exe for a scenario: the path ctest gives, and the chooser once it is shown.

#include "driver/driver.h"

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

// Presses Tab in `window` as a user would, again and again, until the keyboard focus comes back to
// the control it started on, and gives every control it reached in the order reached, beginning
// with the one after the start. Each is named as a user tells it apart: a button by its caption,
// any other control by its class. Throws Error when a press moves no focus or the focus has not
// come back after `limit` presses.
std::vector<std::string> TabRound(const Window& window, std::size_t limit = 32);

// The round of TabRound turned so that it begins with `first`; empty when `first` is not in it.
std::vector<std::string> StartingWith(std::vector<std::string> round, const std::string& first);

}  // namespace e2e
