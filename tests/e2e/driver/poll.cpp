#include "driver/poll.h"

#include <thread>

namespace e2e {

bool poll(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    // Short enough that a wait ends within a frame of the condition turning true.
    constexpr auto kInterval = 10ms;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kInterval);
    }
}

}  // namespace e2e
