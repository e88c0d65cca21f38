#include "win32/MessageLoop.h"

#include <algorithm>

namespace win32 {

namespace {

// The keys the dialog rules read as mnemonics.
bool IsMnemonicKey(MSG& message) {
    if (message.message == WM_SYSCHAR) return true;
    if (message.message != WM_CHAR) return false;
    const auto wanted = SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message));
    return (wanted & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) == 0;
}

void Handle(MSG& message, HWND keyboardWindow) {
    const HWND navigated = keyboardWindow ? keyboardWindow : GetActiveWindow();
    if (navigated != nullptr && IsMnemonicKey(message) && SendMessageW(navigated, MnemonicMessage(), message.wParam, 0))
        return;
    if (navigated != nullptr && IsDialogMessageW(navigated, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

std::int64_t Now() {
    LARGE_INTEGER ticks;
    QueryPerformanceCounter(&ticks);
    return ticks.QuadPart;
}

}  // namespace

UINT MnemonicMessage() {
    static const UINT message = RegisterWindowMessageW(L"Sorvex.Mnemonic");
    return message;
}

LoopEnd RunMessageLoop(const std::function<bool()>& finished, HWND keyboardWindow) {
    MSG message;
    while (!finished()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) return {LoopEnd::Reason::Failed, 1};
        if (got == 0) return {LoopEnd::Reason::Quit, static_cast<int>(message.wParam)};
        Handle(message, keyboardWindow);
    }
    return {};
}

void PumpPendingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Handle(message, nullptr);
    }
}

GatedPump::GatedPump() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    gap_ = frequency.QuadPart / 200;
}

void GatedPump::waitForMessages(DWORD timeoutMs) const {
    const std::int64_t shutFor = realPumps_ > 0 ? gap_ - (Now() - lastEnd_) : 0;
    if (shutFor > 0) {
        const std::int64_t shutMs = (shutFor * 5 + gap_ - 1) / gap_;  // the gap is 5 ms; rounded up
        Sleep(static_cast<DWORD>(std::min<std::int64_t>(shutMs, timeoutMs)));
        return;
    }
    MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void GatedPump::pump() {
    if (realPumps_ > 0 && Now() - lastEnd_ < gap_) return;
    ++realPumps_;
    PumpPendingMessages();
    lastEnd_ = Now();
}

}  // namespace win32
