#include "driver/mouse.h"

#include "driver/poll.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <string>

namespace e2e {

namespace {

// SendInput's absolute coordinates run from 0 to 65535 across the whole virtual screen.
INPUT mouseInput(POINT p, DWORD flags) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = std::max(GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1, 1);
    const int height = std::max(GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1, 1);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(p.x - left, 65535, width);
    input.mi.dy = MulDiv(p.y - top, 65535, height);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    return input;
}

bool pointerIsAt(POINT p) {
    POINT now{};
    return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
}

// False as soon as the pointer leaves the point within the time.
bool staysAt(POINT p, std::chrono::milliseconds time) {
    const bool left = poll([&] { return !pointerIsAt(p); }, time);
    return !left;
}

}  // namespace

void beDpiAware() {
    static std::once_flag once;
    std::call_once(once, [] { SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2); });
}

void moveMouseTo(POINT screenPoint) {
    beDpiAware();
    // Under a Wine virtual desktop the X server's echo of an earlier move can land after a newer
    // one, and Wine takes the X pointer's place again once 100 ms pass without a change. So the
    // pointer counts as there only once it has stayed there longer than that; until then the
    // move is made again whenever it has been pushed away.
    constexpr auto kSettle = 150ms;
    const bool settled = poll([&] {
        if (!pointerIsAt(screenPoint)) {
            INPUT move = mouseInput(screenPoint, MOUSEEVENTF_MOVE);
            SendInput(1, &move, sizeof move);
        }
        return staysAt(screenPoint, kSettle);
    }, 3s);
    if (!settled) {
        throw Error("the pointer did not stay at " + std::to_string(screenPoint.x) + "," +
                    std::to_string(screenPoint.y));
    }
}

void clickMouseAt(POINT screenPoint) {
    moveMouseTo(screenPoint);
    INPUT clicks[] = {mouseInput(screenPoint, MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN),
                      mouseInput(screenPoint, MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP)};
    SendInput(static_cast<UINT>(std::size(clicks)), clicks, sizeof(INPUT));
}

}  // namespace e2e
