#include "ui/win32/Tooltips.h"

#include "ui/win32/Dpi.h"
#include "win32/Utf16.h"
#include "ui/win32/WindowClass.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

namespace ui::win32 {

namespace {

constexpr int kWrapWidth = 400;

}  // namespace

TOOLINFOW Tooltips::toolInfo(HWND tool) const {
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = owner_;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    return info;
}

void Tooltips::create() {
    window_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner_, nullptr,
                                  ModuleInstance(), nullptr));
    if (!window_) throw std::runtime_error("cannot create the tooltip window");
    SendMessageW(window_.get(), TTM_SETMAXTIPWIDTH, 0, Scale(kWrapWidth, dpi_));
    SendMessageW(window_.get(), TTM_ACTIVATE, active_, 0);
}

void Tooltips::set(HWND tool, const std::string& text) {
    if (text.empty()) {
        remove(tool);
        return;
    }
    if (!window_) create();
    std::wstring wide = ::win32::Widen(text);
    TOOLINFOW info = toolInfo(tool);
    info.lpszText = wide.data();
    const bool known = std::find(tools_.begin(), tools_.end(), tool) != tools_.end();
    if (known) {
        SendMessageW(window_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    } else if (SendMessageW(window_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) {
        tools_.push_back(tool);
    }
}

void Tooltips::remove(HWND tool) {
    const auto it = std::find(tools_.begin(), tools_.end(), tool);
    if (it == tools_.end()) return;
    TOOLINFOW info = toolInfo(tool);
    SendMessageW(window_.get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    tools_.erase(it);
}

void Tooltips::setActive(bool active) {
    active_ = active;
    if (window_) SendMessageW(window_.get(), TTM_ACTIVATE, active_, 0);
}

void Tooltips::setDpi(UINT dpi) {
    dpi_ = dpi;
    if (window_) SendMessageW(window_.get(), TTM_SETMAXTIPWIDTH, 0, Scale(kWrapWidth, dpi_));
}

}  // namespace ui::win32
