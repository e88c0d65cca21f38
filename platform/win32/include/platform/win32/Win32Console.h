#pragma once
// The console on Windows. A console screen gets UTF-16 through WriteConsoleW, whatever its code
// page. A pipe or a file gets bytes: UTF-8 for data (JSON, which is UTF-8 by definition), and for
// text for people the console's output code page, so `for /f` and findstr read it as the
// console would show it; UTF-8 when that code page is UTF-8 or there is no console.

#include "platform/Console.h"

namespace sorvex {

class Win32Console final : public Console {
public:
    void writeOut(std::string_view text) override;
    void writeData(std::string_view text) override;
    void writeError(std::string_view text) override;
    std::optional<std::string> readLine() override;
};

}  // namespace sorvex
