#pragma once
// What a control's peer needs from the form window it lives in. The form window owns it and it
// lives as long as that window. When the window moves to a monitor of another DPI, dpi() changes
// and every peer is then told Aspect::Bounds and Aspect::FontStyle, so it places itself and picks
// its font again from here.

#include "ui/Control.h"

#include <windows.h>

namespace ui::win32 {

class PeerContext {
public:
    virtual ~PeerContext() = default;
    // The id to create the control's window with (the hMenu of CreateWindowExW); the form finds
    // the window by it with GetDlgItem for tab order, stacking and relayout.
    virtual int idOf(const ui::Control& control) const = 0;
    // The form window's current DPI.
    virtual UINT dpi() const = 0;
    // The control's bounds scaled to device pixels, in its parent window's client coordinates.
    virtual RECT placeOf(const ui::Control& control) const = 0;
    // A font at the current DPI, cached per font and DPI and freed with the form window.
    virtual HFONT fontOf(const ui::Font& font) = 0;
};

}  // namespace ui::win32
