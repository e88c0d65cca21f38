#include "ui/win32/WindowClass.h"

#include "win32/Utf16.h"

#include <stdexcept>
#include <string>

namespace ui::win32 {

HINSTANCE ModuleInstance() { return GetModuleHandleW(nullptr); }

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HICON icon) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(ModuleInstance(), name, &existing)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ModuleInstance();
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    if (!RegisterClassExW(&windowClass)) throw std::runtime_error("cannot register the window class " + ::win32::Narrow(name));
}

void ReportFault(HWND window, const char* what) noexcept {
    try {
        const HWND owner = window ? GetAncestor(window, GA_ROOT) : nullptr;
        std::wstring caption(256, L'\0');
        caption.resize(owner ? static_cast<std::size_t>(GetWindowTextW(owner, caption.data(), 256)) : 0);
        MessageBoxW(owner, ::win32::Widen(what).c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    } catch (...) {
        MessageBoxW(nullptr, L"unknown error", nullptr, MB_OK | MB_ICONERROR);
    }
}

}  // namespace ui::win32
