#pragma once
// What a screen reader gets from the program's windows: their Active Accessibility objects, read
// from the test process through oleacc as a screen reader reads them (the object a window serves
// is marshalled into this process), and the events the program raises, heard through an
// out-of-context WinEvent hook.

#include "driver/poll.h"

#include <windows.h>

#include <oleacc.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// COM for this thread, as long as it lives.
class ComApartment {
public:
    ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment();
};

// One object, or one item of an object, as a screen reader is told it.
struct AccessibleFacts {
    std::string name;
    std::string description;
    std::string defaultAction;
    long role = 0;
    long state = 0;
    bool checked() const { return (state & STATE_SYSTEM_CHECKED) != 0; }
};

// The client area's object of a window (OBJID_CLIENT), and of each of its items (children that
// are no windows of their own); throws Error when the window serves none.
AccessibleFacts accessibleOf(HWND window);
std::vector<AccessibleFacts> accessibleItems(HWND window);
// The object's child now focused (0: the object itself); throws Error without an answer.
long accessibleFocus(HWND window);
// Performs the default action of an item (1 for the first), as a screen reader's "press".
void doAccessibleAction(HWND window, long item);

// The events the program raises (EVENT_OBJECT_...), with the state each item had when its event
// was read back through AccessibleObjectFromEvent. Hooked out of context for the process while it
// lives; the events come with the messages this thread handles, so the waits below pump.
class AccessibleEvents {
public:
    struct Seen {
        DWORD event;
        HWND window;
        long child;
        long state;  // of the object the event names, read when it came
    };
    explicit AccessibleEvents(DWORD processId);
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;
    ~AccessibleEvents();

    // True as soon as an event of that kind for that window and child has come.
    bool waitFor(DWORD event, HWND window, long child, std::chrono::milliseconds timeout = kDefaultTimeout);
    // The last such event; throws Error when none came.
    Seen last(DWORD event, HWND window, long child) const;
    void clear();

private:
    HWINEVENTHOOK hook_;
};

// Real keystrokes through SendInput, to whichever window has the keyboard focus: `modifiers` held
// down around `key`.
void pressKey(WORD key, std::initializer_list<WORD> modifiers = {});

}  // namespace e2e
