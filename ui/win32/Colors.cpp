#include "ui/win32/Colors.h"

namespace ui::win32 {

namespace {

bool IsSystem(ui::Color color) { return (color & ui::kSystemColorBit) != 0; }

int SystemIndex(ui::Color color) { return static_cast<int>(color & ~ui::kSystemColorBit); }

}  // namespace

bool SystemColorsOnly() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) && (contrast.dwFlags & HCF_HIGHCONTRASTON))
        return true;
    return ui::ContrastRatio(ui::kWhite, GetSysColor(COLOR_WINDOWTEXT)) < ui::kReadableContrast;
}

ui::Color Shown(ui::Color color, int systemIndex) {
    return IsSystem(color) || !SystemColorsOnly() ? color : ui::SystemColor(systemIndex);
}

COLORREF ToColorRef(ui::Color color) {
    return IsSystem(color) ? GetSysColor(SystemIndex(color)) : static_cast<COLORREF>(color);
}

HBRUSH BrushCache::get(ui::Color color) {
    if (IsSystem(color)) return GetSysColorBrush(SystemIndex(color));
    for (const auto& [made, brush] : brushes_)
        if (made == color) return brush.get();
    brushes_.emplace_back(color, ::win32::UniqueHbrush(CreateSolidBrush(ToColorRef(color))));
    return brushes_.back().second.get();
}

}  // namespace ui::win32
