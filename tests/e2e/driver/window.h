#pragma once
// Windows and controls of the program under test, found by title, class and caption, read and
// operated from the test process. None of these objects owns the window it names.

#include "driver/poll.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// Any window of the program under test, top-level or child.
class Element {
public:
    explicit Element(HWND handle) : handle_(handle) {}

    HWND handle() const { return handle_; }
    bool exists() const;
    // The window text of any length (WM_GETTEXT), UTF-8.
    std::string text() const;
    std::string className() const;
    int id() const;
    // Shown, and so is every parent.
    bool isVisible() const;
    // Enabled, and so is every parent up to its top-level window: a control inside a disabled
    // group box takes no input either.
    bool isEnabled() const;
    // Screen coordinates.
    RECT rect() const;

    // Moves the pointer onto the centre, so the program sees the mouse enter.
    void hover() const;
    // A real left click (pointer moved, button down and up) at the centre.
    void clickWithMouse() const;

    bool waitGone(std::chrono::milliseconds timeout = kDefaultTimeout) const;
    bool waitHidden(std::chrono::milliseconds timeout = kDefaultTimeout) const;
    bool waitShown(std::chrono::milliseconds timeout = kDefaultTimeout) const;
    bool waitText(std::string_view expected, std::chrono::milliseconds timeout = kDefaultTimeout) const;

    // Sends a message and waits for the answer; throws Error when the program does not answer.
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    bool operator==(const Element& other) const { return handle_ == other.handle_; }

private:
    HWND handle_;
};

class Control : public Element {
public:
    using Element::Element;

    // Posts BM_CLICK, so a handler that opens a modal box does not hold the test up.
    void click() const;
};

// A LISTBOX control (also one drawn by its owner, as long as it keeps its item texts).
class ListBox : public Control {
public:
    explicit ListBox(const Control& control) : Control(control) {}

    int itemCount() const;
    std::string itemText(int index) const;
    LRESULT itemData(int index) const;
    // -1 when no item is selected.
    int selectedIndex() const;
    // Selects the item and tells the parent as the list box itself would (LBN_SELCHANGE): a
    // programmatic selection alone notifies nobody.
    void select(int index) const;
    // Screen coordinates.
    RECT itemRect(int index) const;
};

// A SysTabControl32 (the pages of a tab control).
class TabControl : public Control {
public:
    explicit TabControl(const Control& control) : Control(control) {}

    int count() const;
    int selectedIndex() const;
    // Switches to the page as a click on its tab would, notifications (TCN_SELCHANGE) included.
    void select(int index) const;
};

// A SysListView32 in report view, read from the test process: the list's own messages carry
// pointers, so each call goes through a buffer in the program's memory.
class ListView : public Control {
public:
    explicit ListView(const Control& control) : Control(control) {}

    int rowCount() const;
    int columnCount() const;
    std::string header(int column) const;
    // The text the list shows in a cell (asked of the program for a list that holds no rows itself).
    std::string cell(int row, int column) const;
    // Every row's cells, in the order shown.
    std::vector<std::vector<std::string>> rows() const;
    // A real click on the column's header.
    void clickHeader(int column) const;
};

class Window : public Element {
public:
    using Element::Element;

    // The caption as the window stores it, read without a message, so a busy program still
    // gives it.
    std::string title() const;
    // Posts WM_CLOSE.
    void close() const;

    // Every child at any depth, in the order Windows enumerates them.
    std::vector<Control> controls() const;
    // Class names compare without regard to case ("Button", "BUTTON"); captions exactly.
    std::optional<Control> findControl(std::string_view className, std::string_view caption) const;
    // The waiting forms throw Error when no such control appears within the timeout.
    Control control(std::string_view className, std::string_view caption,
                    std::chrono::milliseconds timeout = kDefaultTimeout) const;
    Control controlById(int id, std::chrono::milliseconds timeout = kDefaultTimeout) const;
    // The index-th control of that class (0 first), for controls without a caption.
    Control controlOfClass(std::string_view className, std::size_t index,
                           std::chrono::milliseconds timeout = kDefaultTimeout) const;
};

// Top-level windows of the process, shown or not, message boxes included.
std::vector<Window> topLevelWindows(DWORD processId);

// The first shown top-level window of the process with exactly this title; throws Error when
// none appears within the timeout.
Window waitForWindow(std::string_view title, DWORD processId, std::chrono::milliseconds timeout = kDefaultTimeout);
// The same for a title that starts with `prefix`.
Window waitForWindowStartingWith(std::string_view prefix, DWORD processId,
                                 std::chrono::milliseconds timeout = kDefaultTimeout);

// Window class names compare as Windows compares them: without regard to case.
bool sameClassName(std::string_view a, std::string_view b);

}  // namespace e2e
