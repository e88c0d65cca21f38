#pragma once
// A console for native tests: what a command wrote, each stream on its own, and the lines a user
// or a script types in, answered in turn.

#include "platform/Console.h"

#include <deque>
#include <string>

namespace sorvex::test {

class TestConsole final : public Console {
public:
    void writeOut(std::string_view text) override { out += text; }
    void writeData(std::string_view text) override { data += text; }
    void writeError(std::string_view text) override { error += text; }
    std::optional<std::string> readLine() override {
        ++linesAsked;
        if (input.empty()) return std::nullopt;
        std::string line = std::move(input.front());
        input.pop_front();
        return line;
    }

    std::string out;
    std::string data;
    std::string error;
    std::deque<std::string> input;
    int linesAsked = 0;
};

}  // namespace sorvex::test
