#pragma once
// Keeping the windows answering while long work runs on their thread.

#include <chrono>

namespace sorvex {

class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Handles every pending window message of the user-interface thread.
    virtual void processMessages() = 0;
    // Sleeps until a message arrives for the windows of this thread or `timeout` passes, handling
    // none: for a thread whose work runs on another, so it wakes at once when someone asks it.
    virtual void waitForMessages(std::chrono::milliseconds timeout) = 0;
};

}  // namespace sorvex
