#include "ui/win32/ChartDraw.h"

#include "ui/ChartLayout.h"
#include "ui/win32/Colors.h"
#include "ui/win32/Dpi.h"
#include "win32/GdiSelection.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

#include <string>
#include <string_view>

namespace ui::win32 {

namespace {

constexpr ui::Color kGrid = 0xD0D0D0;

// The chart's own colours, or the system's where those are asked for.
COLORREF Plot() { return ToColorRef(Shown(ui::kWhite, COLOR_WINDOW)); }
COLORREF Ink() { return ToColorRef(Shown(ui::kBlack, COLOR_WINDOWTEXT)); }
COLORREF Grid() { return ToColorRef(Shown(kGrid, COLOR_GRAYTEXT)); }
COLORREF BarColor(ui::Color color) { return ToColorRef(Shown(color, COLOR_HIGHLIGHT)); }
constexpr COLORREF kWhite = RGB(255, 255, 255);
// How far a bar's top lies toward white, out of 256: its gradient runs from this tint down to
// the bar's own colour.
constexpr int kTint = 160;

RECT ToRect(const ui::ChartBox& box) { return {box.left, box.top, box.right, box.bottom}; }

COLORREF Towards(COLORREF from, COLORREF to, int amount) {
    const auto mix = [amount](int a, int b) { return a + (b - a) * amount / 256; };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)), mix(GetBValue(from), GetBValue(to)));
}

TRIVERTEX Vertex(int x, int y, COLORREF color) {
    return {x, y, static_cast<COLOR16>(GetRValue(color) << 8), static_cast<COLOR16>(GetGValue(color) << 8),
            static_cast<COLOR16>(GetBValue(color) << 8), 0};
}

// Everything one chart is painted with, made once per paint.
class Painter {
public:
    Painter(HDC dc, UINT dpi)
        : dc_(dc),
          black_(CreatePen(PS_INSIDEFRAME, Scale(1, dpi), Ink())),
          grid_(CreatePen(PS_SOLID, Scale(1, dpi), Grid())),
          flat_(SystemColorsOnly()) {
        SetBkMode(dc_, TRANSPARENT);
    }

    void fill(const ui::ChartBox& box, COLORREF color) const {
        const ::win32::UniqueHbrush brush(CreateSolidBrush(color));
        const RECT rect = ToRect(box);
        FillRect(dc_, &rect, brush.get());
    }

    // From a light tint of the colour at the top to the colour itself at the bottom; one flat
    // colour where the system's colours are asked for.
    void gradient(const ui::ChartBox& box, COLORREF color) const {
        if (flat_) {
            fill(box, color);
            return;
        }
        TRIVERTEX corners[2] = {Vertex(box.left, box.top, Towards(color, kWhite, kTint)),
                                Vertex(box.right, box.bottom, color)};
        GRADIENT_RECT rect{0, 1};
        GradientFill(dc_, corners, 2, &rect, 1, GRADIENT_FILL_RECT_V);
    }

    // A black frame drawn inside the box.
    void outline(const ui::ChartBox& box) const {
        const ::win32::GdiSelection pen(dc_, black_.get());
        const ::win32::GdiSelection brush(dc_, GetStockObject(NULL_BRUSH));
        Rectangle(dc_, box.left, box.top, box.right, box.bottom);
    }

    void line(ui::ChartPoint from, ui::ChartPoint to, bool grid = false) const {
        const ::win32::GdiSelection pen(dc_, grid ? grid_.get() : black_.get());
        MoveToEx(dc_, from.x, from.y, nullptr);
        LineTo(dc_, to.x, to.y);
    }

    void text(std::string_view text, const ui::ChartBox& box, COLORREF color, UINT format) const {
        const std::wstring wide = ::win32::Widen(text);
        RECT rect = ToRect(box);
        SetTextColor(dc_, color);
        DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &rect, format | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    }

private:
    HDC dc_;
    ::win32::UniqueHgdiobj black_;
    ::win32::UniqueHgdiobj grid_;
    bool flat_;
};

ui::MeasureText MeasureIn(HDC dc) {
    return [dc](std::string_view text) {
        const std::wstring wide = ::win32::Widen(text);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return ui::Size{size.cx, size.cy};
    };
}

void DrawAxis(const Painter& paint, const ui::ChartLayout& layout, COLORREF textColor) {
    const ui::ChartBox& plot = layout.plot;
    paint.fill(plot, Plot());
    for (const ui::ChartTick& tick : layout.ticks) {
        paint.line({plot.left, tick.y}, {plot.right, tick.y}, true);
        paint.line({plot.left - layout.tickLength, tick.y}, {plot.left, tick.y});
        paint.text(tick.text, tick.label, textColor, DT_RIGHT);
    }
    paint.line({plot.left, plot.top}, {plot.left, plot.bottom + 1});
    paint.line({plot.left, plot.bottom}, {plot.right, plot.bottom});
    // With negative values the bars stand on a zero line of their own, inside the plot.
    if (layout.zeroY != plot.bottom) paint.line({plot.left, layout.zeroY}, {plot.right, layout.zeroY});
}

void DrawBars(const Painter& paint, const ui::ChartLayout& layout, const ui::Chart& chart, COLORREF textColor) {
    const COLORREF markFill = GetSysColor(COLOR_INFOBK);
    const COLORREF markText = GetSysColor(COLOR_INFOTEXT);
    for (std::size_t i = 0; i < layout.bars.size(); ++i) {
        const ui::ChartBarPlace& place = layout.bars[i];
        const ui::ChartBar& bar = chart.bars()[i];
        const COLORREF color = BarColor(bar.color);
        if (place.bar.height() > 0) {
            paint.gradient(place.bar, color);
            paint.outline(place.bar);
        } else {
            // A bar of 0 is a flat stroke on the zero line, so it is still seen.
            paint.line({place.bar.left, place.bar.top}, {place.bar.right, place.bar.top});
        }
        paint.line(place.calloutFrom, place.calloutTo);
        paint.fill(place.mark, markFill);
        paint.outline(place.mark);
        paint.text(bar.label, place.mark, markText, DT_CENTER);
        paint.text(bar.label, place.label, textColor, DT_CENTER);
    }
}

void DrawLegend(const Painter& paint, const ui::ChartLayout& layout, const ui::Chart& chart, COLORREF textColor) {
    if (layout.bars.empty()) return;
    paint.fill(layout.legend, Plot());
    paint.outline(layout.legend);
    for (std::size_t i = 0; i < layout.bars.size(); ++i) {
        const ui::ChartBarPlace& place = layout.bars[i];
        paint.fill(place.swatch, BarColor(chart.bars()[i].color));
        paint.outline(place.swatch);
        paint.text(place.legendText, place.legendLabel, textColor, DT_LEFT);
    }
}

void DrawChart(HDC dc, SIZE client, const ui::Chart& chart, HFONT font, UINT dpi) {
    const ::win32::GdiSelection selectedFont(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    const ui::ChartLayout layout =
        ui::LayOutChart({client.cx, client.cy}, static_cast<int>(dpi), chart.title(), chart.bars(), MeasureIn(dc));
    const Painter paint(dc, dpi);
    const COLORREF textColor = ToColorRef(chart.font().color);
    paint.fill({0, 0, client.cx, client.cy}, ToColorRef(chart.color()));
    paint.text(chart.title(), layout.title, textColor, DT_CENTER | DT_END_ELLIPSIS);
    DrawAxis(paint, layout, textColor);
    DrawBars(paint, layout, chart, textColor);
    DrawLegend(paint, layout, chart, textColor);
}

}  // namespace

void PaintChart(HDC dc, SIZE client, const ui::Chart& chart, HFONT font, UINT dpi) {
    if (client.cx <= 0 || client.cy <= 0) return;
    const ::win32::UniqueMemoryDc memory(CreateCompatibleDC(dc));
    const ::win32::UniqueHbitmap bitmap(CreateCompatibleBitmap(dc, client.cx, client.cy));
    if (!memory || !bitmap) {
        // Short of GDI memory the chart is still painted, straight onto the target.
        DrawChart(dc, client, chart, font, dpi);
        return;
    }
    const ::win32::GdiSelection selectedBitmap(memory.get(), bitmap.get());
    DrawChart(memory.get(), client, chart, font, dpi);
    BitBlt(dc, 0, 0, client.cx, client.cy, memory.get(), 0, 0, SRCCOPY);
}

}  // namespace ui::win32
