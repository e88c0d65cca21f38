#pragma once
// Waiting for another thread that is about to be done: yield the processor for a while, then nap.
// Blocking and being woken costs a round trip to Wine's server each time, more than most calls
// threads hand each other here; a wait that outlasts the while has stalled, and naps cost little.

#include <chrono>
#include <thread>

namespace sorvex {

class Backoff {
public:
    // Still in the while that is spent yielding.
    bool yielding() const { return Clock::now() - start_ < kYielding; }
    void pause() const {
        if (yielding()) std::this_thread::yield();
        else std::this_thread::sleep_for(kNap);
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kYielding = std::chrono::milliseconds(2);
    static constexpr auto kNap = std::chrono::milliseconds(1);
    Clock::time_point start_ = Clock::now();
};

}  // namespace sorvex
