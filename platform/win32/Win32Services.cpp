// Construction and the message pump.
#include "platform/win32/Win32Services.h"

#include <windows.h>

namespace sorvex {

namespace {

std::int64_t Now() {
    LARGE_INTEGER ticks;
    QueryPerformanceCounter(&ticks);
    return ticks.QuadPart;
}

// Handles every message waiting in the thread's queue. WM_QUIT stops it and is put back, so the
// program's main loop still sees it and ends.
void PumpPendingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // Tab, arrow and default-button keys move between the controls of the active window.
        const HWND active = GetActiveWindow();
        if (active != nullptr && IsDialogMessageW(active, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

Win32Services::Win32Services(OwnerOf ownerOf)
    : ownerOf_(ownerOf ? std::move(ownerOf) : [](const ui::Form&) { return GetActiveWindow(); }) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    pumpGap_ = frequency.QuadPart / 200;
}

void Win32Services::processMessages() {
    if (realPumps_ > 0 && Now() - lastPumpEnd_ < pumpGap_) return;
    ++realPumps_;
    PumpPendingMessages();
    lastPumpEnd_ = Now();
}

}  // namespace sorvex
