#pragma once
// What every window procedure of ours shares: the module, class registration, and the boundary
// no exception crosses.

#include <windows.h>

#include <exception>

namespace ui::win32 {

HINSTANCE ModuleInstance();

// Registers a window class of ours once per process; throws when the system refuses it.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HICON icon = nullptr);

// Tells the user, in an error box over the window's top-level window, what went wrong while a
// message was handled.
void ReportFault(HWND window, const char* what) noexcept;

// Runs a message's handling; an exception is reported and the message answered by `fallback`
// instead (the default handling), so it never unwinds into the system's code.
template <typename Handle, typename Fallback>
LRESULT Guarded(HWND window, Handle&& handle, Fallback&& fallback) noexcept {
    try {
        return handle();
    } catch (const std::exception& e) {
        ReportFault(window, e.what());
    } catch (...) {
        ReportFault(window, "unknown error");
    }
    try {
        return fallback();
    } catch (...) {
        return 0;
    }
}

}  // namespace ui::win32
