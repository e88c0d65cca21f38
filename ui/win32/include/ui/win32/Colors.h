#pragma once
// Our colours as GDI colours and brushes. A system colour is looked up when asked for, so it
// follows the user's scheme.

#include "ui/Control.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace ui::win32 {

COLORREF ToColorRef(ui::Color color);

// Brushes per colour: the system's own for a system colour, else one made on first use and freed
// with the cache.
class BrushCache {
public:
    HBRUSH get(ui::Color color);

private:
    std::vector<std::pair<ui::Color, ::win32::UniqueHbrush>> brushes_;
};

}  // namespace ui::win32
