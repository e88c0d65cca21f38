#pragma once
// The gated pump of long work, and the wait of a thread whose work runs on others.

#include "platform/MessagePump.h"
#include "win32/MessageLoop.h"

#include <cstdint>

namespace sorvex {

class Win32MessagePump : public virtual MessagePump {
public:
    // Work on the windows' thread calls it at every entry; it really pumps at most once every
    // 5 ms, and always after a wait.
    void processMessages() override { pump_.pump(); }
    void waitForMessages() override { pump_.waitForMessages(); }
    void wake() override { pump_.wake(); }
    // How many calls of processMessages really pumped.
    std::uint64_t realPumps() const { return pump_.realPumps(); }

private:
    win32::GatedPump pump_;
};

}  // namespace sorvex
