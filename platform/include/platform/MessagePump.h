#pragma once
// Keeping the windows answering while long work runs on their thread.

namespace sorvex {

class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Handles every pending window message of the user-interface thread.
    virtual void processMessages() = 0;
};

}  // namespace sorvex
