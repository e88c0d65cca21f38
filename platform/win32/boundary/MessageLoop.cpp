#include "win32/MessageLoop.h"

#include <system_error>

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

bool PumpPendingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        Handle(message, nullptr);
    }
    return true;
}

GatedPump::GatedPump() : woken_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    if (!woken_) throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateEventW");
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    gap_ = frequency.QuadPart / 200;
}

void GatedPump::waitForMessages() {
    const HANDLE woken = woken_.get();
    if (quitLeft_) WaitForSingleObject(woken, INFINITE);
    else MsgWaitForMultipleObjectsEx(1, &woken, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    gateOpen_ = true;
}

void GatedPump::wake() const { SetEvent(woken_.get()); }

void GatedPump::pump() {
    if (!gateOpen_ && Now() - lastEnd_ < gap_) return;
    gateOpen_ = false;
    ++realPumps_;
    quitLeft_ = !PumpPendingMessages();
    lastEnd_ = Now();
}

}  // namespace win32
