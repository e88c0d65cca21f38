#pragma once
// The real pointer, moved and clicked through SendInput as a user would, so the program under test
// sees mouse-enter, mouse-leave and clicks exactly as from a hand on the mouse.

#include <windows.h>

namespace e2e {

// Makes the test process per-monitor DPI aware (once), so the rectangles it reads and the points
// it moves to are real pixels whatever the program's own DPI awareness.
void beDpiAware();

// Screen coordinates. Both return once the system has the pointer there; they throw Error when
// it never gets there.
void moveMouseTo(POINT screenPoint);
void clickMouseAt(POINT screenPoint);

}  // namespace e2e
