#include "tests/e2e/sorvex_app.h"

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

}  // namespace e2e
