#pragma once
// The program's message boxes: found as the process's dialog that holds nothing but the icon, the
// text and the buttons, read, and answered by button id (IDOK, IDYES, IDNO), whatever language the
// buttons are captioned in.

#include "driver/window.h"

#include <optional>
#include <string>

namespace e2e {

class MessageBoxWindow {
public:
    explicit MessageBoxWindow(Window window) : window_(window) {}

    const Window& window() const { return window_; }
    std::string caption() const { return window_.title(); }
    // The message itself, line breaks as the program wrote them.
    std::string text() const;
    bool hasButton(int buttonId) const;
    // Presses the button and waits until the box has closed; throws Error when the box has no
    // such button or stays open.
    void press(int buttonId, std::chrono::milliseconds timeout = kDefaultTimeout) const;

private:
    Window window_;
};

// A message box shown by the process now, if any.
std::optional<MessageBoxWindow> findMessageBox(DWORD processId);
// Throws Error when none appears within the timeout.
MessageBoxWindow waitForMessageBox(DWORD processId, std::chrono::milliseconds timeout = kDefaultTimeout);

}  // namespace e2e
