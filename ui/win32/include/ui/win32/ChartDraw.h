#pragma once
// Paints a bar chart with GDI where ui/ChartLayout puts its parts: the title, the value axis with
// its grid, bars filled with a top-to-bottom gradient, their marks on callout lines, the labels
// under the axis and the legend.

#include "ui/Controls.h"

#include <windows.h>

namespace ui::win32 {

// Paints the whole of a `client`-sized surface in one go, through an off-screen bitmap, so the
// chart never flickers. `font` is the chart's font at `dpi`.
void PaintChart(HDC dc, SIZE client, const ui::Chart& chart, HFONT font, UINT dpi);

}  // namespace ui::win32
