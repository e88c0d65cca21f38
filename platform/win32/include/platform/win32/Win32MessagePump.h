#pragma once
// The gated pump that long work calls at every step.

#include "platform/MessagePump.h"
#include "win32/MessageLoop.h"

#include <cstdint>

namespace sorvex {

class Win32MessagePump : public virtual MessagePump {
public:
    // The folder tools call it at every entry; it really pumps at most once every 5 ms.
    void processMessages() override { pump_.pump(); }
    void waitForMessages(std::chrono::milliseconds timeout) override {
        pump_.waitForMessages(static_cast<DWORD>(timeout.count()));
    }
    // How many calls of processMessages really pumped.
    std::uint64_t realPumps() const { return pump_.realPumps(); }

private:
    win32::GatedPump pump_;
};

}  // namespace sorvex
