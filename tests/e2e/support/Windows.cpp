/*
 * Gives a test its own top-level window and answers a modal dialog that blocks the test's thread.
 * DialogAnswerer starts a second thread that polls for a visible dialog of this process, records
 * its state in seen_ and then hands it to the callback, which typically ends it with PressButton.
 * The test reads the record through seen(), which joins that thread first, so the two never touch
 * it at once.
 */
#include "support/Windows.h"

#include "driver/poll.h"
#include "support/Fixture.h"

#include <windows.h>

namespace sorvex::e2e {

namespace {

constexpr wchar_t kWindowClass[] = L"SorvexTestWindow";

HWND FindProcessDialog() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            // A longer class name is cut to 15 characters, which still cannot equal the six of
            // "#32770".
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (process != GetCurrentProcessId() || std::wstring_view(name) != L"#32770" || !IsWindowVisible(window)) {
                return TRUE;
            }
            *reinterpret_cast<HWND*>(result) = window;
            // FALSE ends the enumeration at the first match; with no match the result stays null.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

TopWindow::TopWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);  // a second window finds the class there already
    window_.reset(CreateWindowExW(0, kWindowClass, L"Sorvex 测试窗口", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400,
                                  300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    if (!window_) FixtureFailed("cannot make the test window");
}

HWND TopWindow::addButton(const wchar_t* caption, int id) {
    // The id picks the row: 2 gives y = 90, and 7 gives the same, so ids that differ by a multiple
    // of five share a place. For a child window the menu argument carries the id.
    HWND button = CreateWindowExW(0, L"BUTTON", caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10,
                                  10 + 40 * (id % 5), 120, 30, get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  GetModuleHandleW(nullptr), nullptr);
    if (button == nullptr) FixtureFailed("cannot make a button");
    return button;
}

void TopWindow::activate() {
    SetForegroundWindow(get());
    SetActiveWindow(get());
    // GetActiveWindow reports on the calling thread's windows only, so this must run on the thread
    // that made the window.
    if (!::e2e::poll([&] { return GetActiveWindow() == get(); })) FixtureFailed("the test window never became active");
}

std::wstring TextOf(HWND window) {
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    // The reported length may exceed the real text, so the buffer is cut at the first null.
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

void PressButton(HWND dialog, int id) {
    // Posted rather than sent, so the caller does not wait while the dialog's own thread handles
    // the press.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The thread starts during construction and writes seen_ at once, which works because seen_ is
// declared before thread_ and so is already built.
DialogAnswerer::DialogAnswerer(HWND watched, std::function<void(HWND dialog)> answer)
    : thread_([this, watched, answer = std::move(answer)] {
          HWND dialog = nullptr;
          seen_.found = ::e2e::poll([&] { return (dialog = FindProcessDialog()) != nullptr; });
          // With no dialog in time, found stays false and the callback is not called.
          if (!seen_.found) return;
          seen_.title = TextOf(dialog);
          seen_.owner = GetWindow(dialog, GW_OWNER);
          // Read before the answer, since closing a modal dialog enables its owner again.
          seen_.watchedEnabled = IsWindowEnabled(watched) != FALSE;
          for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
              seen_.texts += TextOf(child) + L"\n";
          }
          answer(dialog);
      }) {}

DialogAnswerer::~DialogAnswerer() {
    // Destroying a std::thread that is still joinable ends the program.
    if (thread_.joinable()) thread_.join();
}

const SeenDialog& DialogAnswerer::seen() {
    if (thread_.joinable()) thread_.join();
    return seen_;
}

}  // namespace sorvex::e2e
