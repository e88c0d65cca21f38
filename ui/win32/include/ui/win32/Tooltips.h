#pragma once
// The form's tooltip window: each control's hint as a tool of its own, shown while the form has
// hints enabled.

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace ui::win32 {

class Tooltips {
public:
    explicit Tooltips(HWND owner) : owner_(owner) {}

    // An empty text takes the window's tooltip away.
    void set(HWND tool, const std::string& text);
    void remove(HWND tool);
    void setActive(bool active);
    // Long hints wrap at a width that follows the DPI.
    void setDpi(UINT dpi);
    // Null until the first hint is set.
    HWND window() const { return window_.get(); }

private:
    void create();
    TOOLINFOW toolInfo(HWND tool) const;

    HWND owner_;
    ::win32::UniqueHwnd window_;
    std::vector<HWND> tools_;
    bool active_ = false;
    UINT dpi_ = 96;
};

}  // namespace ui::win32
