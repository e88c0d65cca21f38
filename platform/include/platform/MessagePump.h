#pragma once
// Keeping the windows of a thread answering while long work runs.

namespace sorvex {

class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Handles every message waiting for the windows of the calling thread. Work on that thread
    // calls it at every step; a pump may let a call pass without a look when the last one was only
    // a moment ago (the Win32 one: 5 ms), but never the first after waitForMessages.
    virtual void processMessages() = 0;
    // Sleeps until a message waits for the windows of the calling thread, or until wake() was
    // called since the last wait ended; handles none.
    virtual void waitForMessages() = 0;
    // From any thread: ends the wait going on, or else the next one.
    virtual void wake() = 0;
};

}  // namespace sorvex
