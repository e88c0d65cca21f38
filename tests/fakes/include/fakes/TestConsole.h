#pragma once
// A console for native tests: what a command wrote, each stream on its own, and the lines a user
// or a script types in, answered in turn. Standard output can be made to refuse what is written,
// as a closed or full one does, standard error to be a screen, and a test presses Ctrl-C.

#include "platform/Console.h"

#include <deque>
#include <functional>
#include <string>

namespace sorvex::test {

class TestConsole final : public Console {
public:
    bool writeOut(std::string_view text) override {
        if (outputLost) return false;
        out += text;
        return true;
    }
    bool writeData(std::string_view text) override {
        if (outputLost) return false;
        data += text;
        return true;
    }
    void writeError(std::string_view text) override { error += text; }
    bool errorIsScreen() override { return errorScreen; }
    std::optional<std::string> readLine() override {
        ++linesAsked;
        if (onAsked) onAsked();
        if (input.empty()) return std::nullopt;
        std::string line = std::move(input.front());
        input.pop_front();
        return line;
    }
    void onInterrupt(std::function<void()> stop) override { interrupt = std::move(stop); }

    std::string out;
    std::string data;
    std::string error;
    std::deque<std::string> input;
    int linesAsked = 0;
    bool outputLost = false;
    bool errorScreen = false;
    // Called as a line is asked for, before it is answered.
    std::function<void()> onAsked;
    // What Ctrl-C calls while the program listens for it; empty otherwise.
    std::function<void()> interrupt;
};

}  // namespace sorvex::test
