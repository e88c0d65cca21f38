#include "ui/win32/Colors.h"

namespace ui::win32 {

namespace {

bool IsSystem(ui::Color color) { return (color & ui::SystemColorBit) != 0; }

int SystemIndex(ui::Color color) { return static_cast<int>(color & ~ui::SystemColorBit); }

}  // namespace

COLORREF ToColorRef(ui::Color color) {
    return IsSystem(color) ? GetSysColor(SystemIndex(color)) : static_cast<COLORREF>(color);
}

HBRUSH SystemBrush(ui::Color color) { return IsSystem(color) ? GetSysColorBrush(SystemIndex(color)) : nullptr; }

}  // namespace ui::win32
