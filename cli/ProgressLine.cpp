#include "cli/ProgressLine.h"

#include <utility>

namespace sorvex::cli {

ProgressLine::ProgressLine(MessagePump& pump, Console& console, bool shown, Clock::duration every)
    : pump_(pump), console_(console), shown_(shown), every_(every), next_(Clock::now() + every) {}

void ProgressLine::follow(std::function<std::string()> text) {
    // The line of the run that ended stands with its last figures until the next one draws.
    if (text_ && drawnBytes_ > 0) draw();
    text_ = std::move(text);
}

void ProgressLine::processMessages() {
    pump_.processMessages();
    if (!shown_ || !text_) return;
    const Clock::time_point now = Clock::now();
    if (now < next_) return;
    next_ = now + every_;
    draw();
}

void ProgressLine::draw() {
    const std::string line = text_();
    // A UTF-8 byte never takes more than a column, so as many blanks cover whatever was longer.
    const std::size_t blanks = drawnBytes_ > line.size() ? drawnBytes_ - line.size() : 0;
    console_.writeError("\r" + line + std::string(blanks, ' '));
    drawnBytes_ = line.size();
}

void ProgressLine::finish() {
    follow({});
    if (drawnBytes_ == 0) return;
    console_.writeError("\n");
    drawnBytes_ = 0;
}

}  // namespace sorvex::cli
