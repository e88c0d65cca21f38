#pragma once
// Every wait of the driver: ask a condition again and again until it holds or a deadline passes.

#include <chrono>
#include <functional>
#include <stdexcept>

namespace e2e {

using namespace std::chrono_literals;

// Long enough for a cold Wine start of the program under test.
inline constexpr std::chrono::milliseconds kDefaultTimeout = 15s;

// What a wait that must succeed throws when its deadline passes; the text says what was awaited.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True as soon as the condition holds; false once the timeout has passed without it holding.
bool poll(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kDefaultTimeout);

// Polls `find` (which returns an optional) until it yields a value; empty after the timeout.
template <typename Find>
auto pollFor(Find find, std::chrono::milliseconds timeout) -> decltype(find()) {
    decltype(find()) found;
    poll([&] {
        found = find();
        return found.has_value();
    }, timeout);
    return found;
}

}  // namespace e2e
