// A small window for the driver's self-test: a button that asks a question in a message box, a
// label that reports hover, answers, list selections and pages, a list box, two tab pages, a read-only edit holding a
// text from the command line, a disabled button, one inside a disabled group box, a hidden label,
// and a button that hides this window behind a second one until that closes. The exit code comes
// from the command line; with --ignore-close the window refuses to close.
//
//   fixture_window.exe [--exit-code N] [--long-text TEXT] [--ignore-close]

#include "driver/fixture_ids.h"
#include "driver/unique_handle.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

constexpr wchar_t mainTitle[] = L"驱动自测窗口";
constexpr wchar_t secondTitle[] = L"驱动自测子窗口";

// The background colour the self-test looks for in the screenshot.
constexpr COLORREF kBackground = RGB(200, 60, 120);

using namespace e2e::fixture;

struct Options {
    int exitCode = 0;
    std::wstring longText;
    bool ignoreClose = false;
};

Options options;
HWND mainWindow = nullptr;
HWND label = nullptr;
HWND list = nullptr;

Options parseCommandLine() {
    Options parsed;
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i) {
        const std::wstring arg = args[i];
        if (arg == L"--exit-code" && i + 1 < count) parsed.exitCode = _wtoi(args[++i]);
        else if (arg == L"--long-text" && i + 1 < count) parsed.longText = args[++i];
        else if (arg == L"--ignore-close") parsed.ignoreClose = true;
    }
    LocalFree(args);
    return parsed;
}

HWND child(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y, int w, int h,
           int id) {
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// The greeting button reports the pointer entering and leaving it.
LRESULT CALLBACK greetButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_MOUSEMOVE) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
        SetWindowTextW(label, L"鼠标在按钮上");
    } else if (message == WM_MOUSELEAVE) {
        SetWindowTextW(label, L"鼠标已离开");
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void createControls(HWND hwnd) {
    HWND greet = child(hwnd, L"Button", L"问候(&H)", BS_PUSHBUTTON, 10, 10, 120, 26, IdGreet);
    SetWindowSubclass(greet, greetButtonProc, 1, 0);
    label = child(hwnd, L"Static", L"等待中", 0, 140, 14, 240, 20, IdLabel);
    list = child(hwnd, L"ListBox", L"", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 10, 46, 120, 70, IdList);
    for (const wchar_t* item : {L"苹果", L"香蕉", L"樱桃"}) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    child(hwnd, L"Button", L"子窗口(&W)", BS_PUSHBUTTON, 140, 46, 120, 26, IdOpenSecond);
    child(hwnd, L"Edit", options.longText.c_str(), WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 140, 80, 240, 22,
          IdLongText);
    child(hwnd, L"Button", L"禁用", BS_PUSHBUTTON | WS_DISABLED, 10, 126, 120, 26, IdDisabled);
    CreateWindowExW(0, L"Static", L"隐藏", WS_CHILD, 140, 126, 100, 20, hwnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdHidden)), GetModuleHandleW(nullptr), nullptr);
    HWND group = child(hwnd, L"Button", L"分组", BS_GROUPBOX | WS_DISABLED, 10, 160, 250, 60, IdGroup);
    child(group, L"Button", L"组内按钮", BS_PUSHBUTTON, 10, 22, 120, 26, IdInGroup);
    HWND tabs = child(hwnd, WC_TABCONTROLW, L"", 0, 270, 126, 120, 60, IdTabs);
    for (const wchar_t* page : {L"第一页", L"第二页"}) {
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<wchar_t*>(page);
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)),
                     reinterpret_cast<LPARAM>(&tab));
    }
}

void showPage(HWND tabs) {
    const auto page = SendMessageW(tabs, TCM_GETCURSEL, 0, 0);
    SetWindowTextW(label, (L"页：" + std::to_wstring(page)).c_str());
}

void greet(HWND hwnd) {
    const int answer = MessageBoxW(hwnd, L"你好！\r\n第二行", L"提示", MB_YESNO | MB_ICONINFORMATION);
    SetWindowTextW(label, answer == IDYES ? L"回答：是" : L"回答：否");
}

void showSelection() {
    const auto index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (index == LB_ERR || length == LB_ERR) return;
    std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(length));
    SetWindowTextW(label, (L"选中：" + item).c_str());
}

void openSecond() {
    ShowWindow(mainWindow, SW_HIDE);
    HWND second = CreateWindowExW(0, L"SorvexDriverFixtureSecond", secondTitle, WS_OVERLAPPEDWINDOW, 200, 200, 300, 150,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(second, SW_SHOW);
}

LRESULT CALLBACK mainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createControls(hwnd);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IdGreet && HIWORD(wParam) == BN_CLICKED) greet(hwnd);
        if (LOWORD(wParam) == IdList && HIWORD(wParam) == LBN_SELCHANGE) showSelection();
        if (LOWORD(wParam) == IdOpenSecond && HIWORD(wParam) == BN_CLICKED) openSecond();
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IdTabs && header->code == TCN_SELCHANGE) showPage(header->hwndFrom);
        return 0;
    }
    case WM_CLOSE:
        if (!options.ignoreClose) DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(options.exitCode);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK secondProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) ShowWindow(mainWindow, SW_SHOW);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void registerClass(const wchar_t* name, WNDPROC proc, HBRUSH brush) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = brush;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

}  // namespace

// The arguments are read wide from GetCommandLineW, not from the narrow text given here.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    options = parseCommandLine();
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES};
    InitCommonControlsEx(&classes);
    const win32::UniqueHbrush brush(CreateSolidBrush(kBackground));
    registerClass(L"SorvexDriverFixture", mainProc, brush.get());
    registerClass(L"SorvexDriverFixtureSecond", secondProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));

    RECT frame{0, 0, 400, 300};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    mainWindow = CreateWindowExW(0, L"SorvexDriverFixture", mainTitle, WS_OVERLAPPEDWINDOW, 100, 100,
                                 frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ShowWindow(mainWindow, SW_SHOW);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
