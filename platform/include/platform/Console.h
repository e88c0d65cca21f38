#pragma once
// The console a command-line program writes to and asks on. Texts are UTF-8; the provider turns
// them into what the screen, a pipe or a file expects.

#include <optional>
#include <string>
#include <string_view>

namespace sorvex {

class Console {
public:
    virtual ~Console() = default;
    // Text for people on standard output.
    virtual void writeOut(std::string_view text) = 0;
    // Text for programs (JSON) on standard output: UTF-8 wherever it goes.
    virtual void writeData(std::string_view text) = 0;
    virtual void writeError(std::string_view text) = 0;
    // One line typed or piped in, without its line end; nothing once the input has ended.
    virtual std::optional<std::string> readLine() = 0;
};

}  // namespace sorvex
