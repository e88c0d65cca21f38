#pragma once
// The chart's Win32 face: a window of our own class drawn with GDI. Its window text is the
// chart's summary(), so screen readers and automation read the bars.

#include "ui/Controls.h"
#include "ui/win32/PeerContext.h"

#include <windows.h>

#include <memory>

namespace ui::win32 {

// Creates the chart's window as a child of `parent` (WS_CHILD, WS_VISIBLE when chart.visible()),
// with id context.idOf(chart), at context.placeOf(chart), and mirrors every later change of the
// chart into it. On Aspect::Bounds and Aspect::FontStyle it re-reads the place and font from the
// context, which is how it follows a DPI change.
std::unique_ptr<ui::ControlPeer> MakeChartPeer(ui::Chart& chart, HWND parent, PeerContext& context);

}  // namespace ui::win32
