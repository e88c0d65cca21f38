#include "ui/win32/Progress.h"

#include <commctrl.h>

namespace ui::win32 {

ProgressBarPeer::ProgressBarPeer(ui::ProgressBar& bar, HWND parent, FormContext& context)
    : ControlWindow(bar, context), bar_(bar) {
    create(parent, {.className = PROGRESS_CLASSW, .style = PBS_SMOOTH, .focusable = false});
    applyPosition();
}

void ProgressBarPeer::applyPosition() {
    SendMessageW(hwnd(), PBM_SETRANGE32, static_cast<WPARAM>(bar_.min()), bar_.max());
    SendMessageW(hwnd(), PBM_SETPOS, static_cast<WPARAM>(bar_.position()), 0);
}

void ProgressBarPeer::update(ui::Aspect aspect) {
    if (aspect == ui::Aspect::Position) applyPosition();
}

}  // namespace ui::win32
