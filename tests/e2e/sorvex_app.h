#pragma once
// Starting Sorvex.exe for a scenario: the path ctest gives, and the chooser once it is shown.

#include "driver/driver.h"

#include <string>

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

}  // namespace e2e
