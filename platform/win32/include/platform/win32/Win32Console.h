#pragma once
// The console on Windows. A console screen gets UTF-16 through WriteConsoleW, whatever its code
// page. A pipe or a file gets bytes: UTF-8 for data (JSON, which is UTF-8 by definition), and for
// text for people the console's output code page, so `for /f` and findstr read it as the
// console would show it; UTF-8 when that code page is UTF-8 or there is no console. A line piped
// in is read the same way, in the console's input code page.

#include "platform/Console.h"

namespace sorvex {

class Win32Console final : public Console {
public:
    Win32Console() = default;
    // The system's console handler stays in place for the process; this gives it back its usual
    // effect.
    ~Win32Console() override;
    Win32Console(const Win32Console&) = delete;
    Win32Console& operator=(const Win32Console&) = delete;

    bool writeOut(std::string_view text) override;
    bool writeData(std::string_view text) override;
    void writeError(std::string_view text) override;
    bool errorIsScreen() override;
    std::optional<std::string> readLine() override;
    void onInterrupt(std::function<void()> stop) override;
};

}  // namespace sorvex
