#pragma once
// Windows of the test's own, and the answering of system dialogs from a second thread while the
// first one sits in the dialog's modal loop.

#include "win32/UniqueHandle.h"

#include <functional>
#include <string>
#include <thread>

namespace sorvex::e2e {

// A shown, enabled top-level window, to own dialogs and to hold the focus.
class TopWindow {
public:
    TopWindow();
    HWND get() const { return window_.get(); }
    // A push button that takes part in tabbing.
    HWND addButton(const wchar_t* caption, int id);
    // Brings it to the front and waits until it is the thread's active window.
    void activate();

private:
    win32::UniqueHwnd window_;
};

// The text of a window, whichever thread owns it.
std::wstring TextOf(HWND window);

// Clicks a dialog's button by its id, as a press of it would.
void PressButton(HWND dialog, int id);

// What the answering thread saw of the dialog.
struct SeenDialog {
    bool found = false;
    std::wstring title;
    HWND owner = nullptr;
    std::wstring texts;  // the texts of all its child windows, one per line
    bool watchedEnabled = true;  // the watched window while the dialog was up
};

// Waits on a thread of its own for the next shown dialog (class #32770) of the process and
// calls `answer` with it. Construct it just before the call that shows the dialog.
class DialogAnswerer {
public:
    DialogAnswerer(HWND watched, std::function<void(HWND dialog)> answer);
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    // Once the dialog has closed.
    const SeenDialog& seen();

private:
    SeenDialog seen_;
    std::thread thread_;
};

}  // namespace sorvex::e2e
