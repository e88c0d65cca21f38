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

// Whether what we paint ourselves takes the system's colours only: in high-contrast mode, and in
// any scheme whose window text is too light to read on white (a dark one), where our fixed
// colours (the welcome card's pale blue, the charts' white plot, red Go) would be unreadable.
bool SystemColorsOnly();
// The colour to paint a part with: a fixed colour as laid out, or, when the system's colours are
// asked for, the system colour of that part (COLOR_WINDOW for a surface, COLOR_BTNTEXT for a
// caption ...). A system colour stays itself.
ui::Color Shown(ui::Color color, int systemIndex);

// Brushes per colour: the system's own for a system colour, else one made on first use and freed
// with the cache.
class BrushCache {
public:
    HBRUSH get(ui::Color color);

private:
    std::vector<std::pair<ui::Color, ::win32::UniqueHbrush>> brushes_;
};

}  // namespace ui::win32
