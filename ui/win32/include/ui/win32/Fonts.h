#pragma once
// One GDI font per distinct font and DPI, made on first use and freed with the cache.

#include "ui/Control.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <vector>

namespace ui::win32 {

class FontCache {
public:
    HFONT get(const ui::Font& font, UINT dpi);

private:
    struct Entry {
        ui::Font font;
        UINT dpi;
        ::win32::UniqueHfont handle;
    };
    std::vector<Entry> entries_;
};

}  // namespace ui::win32
