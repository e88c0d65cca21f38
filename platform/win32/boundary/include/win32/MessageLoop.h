#pragma once
// The thread's one message pump: the program's main loop, every modal loop and the long work that
// keeps the windows answering all handle a message the same way (keyboard navigation in the
// active window, then translate and dispatch).

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <cstdint>
#include <functional>

namespace win32 {

// How a message loop ended.
struct LoopEnd {
    enum class Reason { Finished, Quit, Failed };
    Reason reason = Reason::Finished;
    int exitCode = 0;  // what WM_QUIT carried
};

// Waits for and handles messages until `finished()` holds (checked before each wait), WM_QUIT
// arrives, or GetMessageW fails. `keyboardWindow` gets Tab, arrows, Enter and Escape; null
// stands for whichever window is active when the message comes.
LoopEnd RunMessageLoop(const std::function<bool()>& finished, HWND keyboardWindow);

// Sent to the window that gets the keyboard with a mnemonic key (Alt and a letter, or a letter the
// focused control does not take) before the dialog rules press the first control showing that
// letter; wParam is the character. A window answering TRUE has handled the key itself.
UINT MnemonicMessage();

// Handles every message already waiting, without waiting for more. WM_QUIT stops it and is
// posted again, so the loop outside still sees it and ends; false then.
bool PumpPendingMessages();

// The pump of long work. Work on the windows' thread asks at every step: pump() returns at once
// when it last really pumped less than 5 ms ago, so a walk of many entries is not slowed by a pump
// per entry while the 20 ms timers still tick on time and the windows repaint. A thread whose
// work runs on others sleeps in waitForMessages until a message comes or another thread calls
// wake(), and the pump() after it always looks.
class GatedPump {
public:
    GatedPump();
    void pump();
    // A quit put back by the last pump is left for the loop outside: only wake() ends the wait
    // then, since the quit would end every wait at once.
    void waitForMessages();
    // From any thread.
    void wake() const;
    // How many calls really pumped.
    std::uint64_t realPumps() const { return realPumps_; }

private:
    std::int64_t gap_ = 0;  // 5 ms in performance-counter ticks
    std::int64_t lastEnd_ = 0;
    std::uint64_t realPumps_ = 0;
    bool gateOpen_ = true;
    bool quitLeft_ = false;
    UniqueHandle woken_;  // auto-reset: a wake() stays until a wait takes it
};

}  // namespace win32
