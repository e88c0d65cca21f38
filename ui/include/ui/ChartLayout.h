#pragma once
// Where everything of a bar chart goes, for a client size, a DPI and the sizes of its texts: the
// title, the value axis and its ticks, each bar with its mark and callout line, the labels under
// the bars and the legend. Pure arithmetic, so it is tested natively and the painter only draws.

#include "ui/Control.h"
#include "ui/Controls.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Device pixels; right and bottom are exclusive, as in a Win32 RECT.
struct ChartBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const ChartBox&, const ChartBox&) = default;
};

struct ChartPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// A value axis from min to max with a tick at every multiple of step. Its extent is the largest
// magnitude charted rounded up to 1, 2 or 5 times a power of ten; the other side of zero gets as
// many steps as its values need. The axis is never empty: charting nothing, or only zeros, gives
// 0 to 1.
struct ValueAxis {
    double min = 0;
    double max = 1;
    double step = 0.2;
    std::vector<double> ticks() const;
};
ValueAxis NiceValueAxis(double lowest, double highest);

// A chart value as the chart shows it: at most 15 significant digits, no exponent below 1e15, so
// 5e9 KB reads 5000000000 and 3 x 0.2 reads 0.6.
std::string FormatChartValue(double value);

// The width and height in device pixels of one line of text in the chart's font.
using MeasureText = std::function<Size(std::string_view text)>;

struct ChartTick {
    double value = 0;
    std::string text;
    int y = 0;       // the grid line
    ChartBox label;  // right-aligned left of the axis, centred on the grid line
};

struct ChartBarPlace {
    ChartBox bar;  // from the zero line to the value; no height for a value of 0
    ChartBox mark;  // the bar's label, above the bar (below it for a negative value)
    ChartPoint calloutFrom;  // the bar's end
    ChartPoint calloutTo;    // the mark's near edge
    ChartBox label;          // under the X axis
    ChartBox swatch;         // the legend's colour sample
    std::string legendText;  // "清理前: 123", as in the chart's summary
    ChartBox legendLabel;
};

struct ChartLayout {
    ChartBox title;  // the whole width; the title is centred in it
    ChartBox plot;   // the axis' extent, min at the bottom and max at the top
    int zeroY = 0;
    int tickLength = 0;
    ValueAxis axis;
    std::vector<ChartTick> ticks;
    std::vector<ChartBarPlace> bars;
    ChartBox legend;  // empty when there are no bars
};

ChartLayout LayOutChart(Size client, int dpi, std::string_view title, std::span<const ChartBar> bars,
                        const MeasureText& measure);

}  // namespace ui
