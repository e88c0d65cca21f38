#include "driver/message_box.h"

namespace e2e {

namespace {

// The message text's control in the system's message-box template.
constexpr int kMessageTextId = 0xFFFF;

std::optional<Control> messageText(const Window& box) {
    for (const Control& c : box.controls()) {
        if ((c.id() & 0xFFFF) == kMessageTextId && sameClassName(c.className(), "Static")) return c;
    }
    return std::nullopt;
}

std::optional<Control> button(const Window& box, int buttonId) {
    for (const Control& c : box.controls()) {
        if (c.id() == buttonId && sameClassName(c.className(), "Button")) return c;
    }
    return std::nullopt;
}

// A dialog with the message text and nothing but statics and buttons: the folder-browse and
// open-file dialogs are dialogs of the same class, but hold lists, trees and edits.
bool isMessageBox(const Window& w) {
    if (!w.isVisible() || !sameClassName(w.className(), "#32770") || !messageText(w)) return false;
    for (const Control& c : w.controls()) {
        if (!sameClassName(c.className(), "Static") && !sameClassName(c.className(), "Button")) return false;
    }
    return true;
}

}  // namespace

std::string MessageBoxWindow::text() const {
    if (auto control = messageText(window_)) return control->text();
    throw Error("the message box \"" + caption() + "\" has no text");
}

bool MessageBoxWindow::hasButton(int buttonId) const { return button(window_, buttonId).has_value(); }

void MessageBoxWindow::press(int buttonId, std::chrono::milliseconds timeout) const {
    const auto control = button(window_, buttonId);
    if (!control) throw Error("the message box \"" + caption() + "\" has no button " + std::to_string(buttonId));
    control->click();
    if (!window_.waitGone(timeout)) throw Error("the message box \"" + caption() + "\" stayed open");
}

std::optional<MessageBoxWindow> findMessageBox(DWORD processId) {
    for (const Window& w : topLevelWindows(processId)) {
        if (isMessageBox(w)) return MessageBoxWindow(w);
    }
    return std::nullopt;
}

MessageBoxWindow waitForMessageBox(DWORD processId, std::chrono::milliseconds timeout) {
    if (auto box = pollFor([&] { return findMessageBox(processId); }, timeout)) return *box;
    throw Error("no message box of process " + std::to_string(processId) + " appeared within " +
                std::to_string(timeout.count()) + " ms");
}

}  // namespace e2e
