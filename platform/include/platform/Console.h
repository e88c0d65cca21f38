#pragma once
// The console a command-line program writes to and asks on. Texts are UTF-8; the provider turns
// them into what the screen, a pipe or a file expects.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sorvex {

class Console {
public:
    virtual ~Console() = default;
    // Text for people on standard output. False when it did not all arrive: the output is closed,
    // its disk is full, or the reader of its pipe has gone.
    virtual bool writeOut(std::string_view text) = 0;
    // Text for programs (JSON) on standard output: UTF-8 wherever it goes. False as writeOut.
    virtual bool writeData(std::string_view text) = 0;
    // What went wrong, questions and progress; where standard error is lost too, nothing more can
    // be said, so no answer.
    virtual void writeError(std::string_view text) = 0;
    // Whether standard error is a console screen, where a progress line can be drawn over itself;
    // in a file or a pipe such lines would only bury what a script reads.
    virtual bool errorIsScreen() = 0;
    // One line typed or piped in, without its line end; nothing once the input has ended.
    virtual std::optional<std::string> readLine() = 0;
    // From now on Ctrl-C, Ctrl-Break and closing the console call `stop` (on a thread of the
    // system's) instead of ending the program at once, and the program gets the time to finish
    // what it tells; an empty `stop` gives them back their usual effect. `stop` must return soon.
    virtual void onInterrupt(std::function<void()> stop) = 0;
};

}  // namespace sorvex
