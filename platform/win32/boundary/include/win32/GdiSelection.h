#pragma once
// An object selected into a device context for one scope: the one it replaced is put back when
// the scope ends, however it ends, so no drawing leaves a font, pen, brush or bitmap selected.

#include <windows.h>

namespace win32 {

class GdiSelection {
public:
    GdiSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    GdiSelection(const GdiSelection&) = delete;
    GdiSelection& operator=(const GdiSelection&) = delete;
    ~GdiSelection() {
        if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace win32
