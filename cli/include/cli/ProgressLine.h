#pragma once
// The line a long run keeps up to date on standard error while it works, so a person at the
// console sees it move. A run calls the pump at every entry; this pump passes each call on and,
// at most once an interval, draws the line again over itself. Only on a console screen: in a file
// or a pipe the lines would bury what a script reads.

#include "platform/Console.h"
#include "platform/MessagePump.h"

#include <chrono>
#include <functional>
#include <string>

namespace sorvex::cli {

class ProgressLine final : public MessagePump {
public:
    using Clock = std::chrono::steady_clock;

    // `shown`: whether the line is drawn at all; `every`: how long at least between two drawings.
    ProgressLine(MessagePump& pump, Console& console, bool shown, Clock::duration every);

    // What the line says from now on, asked for each time it is drawn; empty: nothing to draw. A
    // line drawn for the text before is drawn once more, with its final figures.
    void follow(std::function<std::string()> text);
    // Ends the line drawn last, so the report starts on a line of its own.
    void finish();

    void processMessages() override;
    void waitForMessages() override { pump_.waitForMessages(); }
    void wake() override { pump_.wake(); }

private:
    void draw();

    MessagePump& pump_;
    Console& console_;
    bool shown_;
    Clock::duration every_;
    Clock::time_point next_;
    std::function<std::string()> text_;
    std::size_t drawnBytes_ = 0;  // of the line on the screen, to blank what a shorter one leaves
};

}  // namespace sorvex::cli
