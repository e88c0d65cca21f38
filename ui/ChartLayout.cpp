#include "ui/ChartLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

namespace {

// Sizes at 96 dpi.
constexpr int kPad = 4;           // around the whole chart
constexpr int kTitleGap = 4;      // between the title and the marks' room
constexpr int kTickLength = 4;    // the tick strokes left of the axis
constexpr int kTickLabelGap = 2;  // between a tick label and its stroke
constexpr int kMarkPadX = 3;      // inside a mark, left and right of its text
constexpr int kMarkPadY = 1;      // inside a mark, above and below its text
constexpr int kCallout = 8;       // the callout line from a bar's end to its mark
constexpr int kLabelGap = 3;      // between the X axis and the labels under it
constexpr int kLegendGap = 8;     // between the plot and the legend
constexpr int kLegendPad = 4;     // inside the legend's frame
constexpr int kSwatchWidth = 12;
constexpr int kSwatchGap = 4;     // between a colour sample and its text
constexpr int kLegendRowGap = 2;
constexpr double kBarShare = 0.6;  // of the room each bar has

// A value slightly above a whole number of steps because of rounding still counts as that number.
constexpr double kStepTolerance = 1e-9;

int Scaled(int value, int dpi) { return (value * dpi + 48) / 96; }

// The smallest of 1, 2 and 5 times a power of ten that is at least `value` (which is above 0),
// with that power.
struct NiceNumber {
    double value;
    double power;
};

NiceNumber NiceCeiling(double value) {
    double power = std::pow(10.0, std::floor(std::log10(value)));
    // log10 may land a hair off a whole number for exact powers of ten.
    if (power > value) power /= 10;
    if (power * 10 <= value) power *= 10;
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= value) return {factor * power, power};
    return {10 * power, 10 * power};
}

int StepsFor(double magnitude, double step) {
    return static_cast<int>(std::ceil(magnitude / step - kStepTolerance));
}

// Keeps a box of `width` inside 0..limit where it fits, else at 0.
int FitLeft(int left, int width, int limit) { return std::max(0, std::min(left, limit - width)); }

ChartBox Centred(int centreX, int top, Size size) {
    const int left = centreX - size.width / 2;
    return {left, top, left + size.width, top + size.height};
}

}  // namespace

ValueAxis NiceValueAxis(double lowest, double highest) {
    lowest = std::min(lowest, 0.0);
    highest = std::max(highest, 0.0);
    const double extent = std::max(highest, -lowest);
    const NiceNumber nice = NiceCeiling(extent > 0 ? extent : 1);
    // 1 and 5 divide into five steps of 0.2 and 1; 2 into four of 0.5.
    const bool leadingTwo = std::lround(nice.value / nice.power) == 2;
    const int steps = leadingTwo ? 4 : 5;
    const double step = nice.value / steps;
    const bool upperLeads = highest >= -lowest;
    const int above = upperLeads ? steps : StepsFor(highest, step);
    const int below = upperLeads ? StepsFor(-lowest, step) : steps;
    return {-below * step, above * step, step};
}

std::vector<double> ValueAxis::ticks() const {
    // Multiples of the step counted from zero, so the zero tick is exactly 0.
    const long long first = std::llround(min / step);
    const long long last = std::llround(max / step);
    std::vector<double> values;
    for (long long i = first; i <= last; ++i) values.push_back(static_cast<double>(i) * step);
    return values;
}

std::string FormatChartValue(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

ChartLayout LayOutChart(Size client, int dpi, std::string_view title, std::span<const ChartBar> bars,
                        const MeasureText& measure) {
    const auto px = [dpi](int value) { return Scaled(value, dpi); };
    ChartLayout layout;
    const int lineHeight = measure("0").height;

    const int titleTop = px(kPad);
    const int titleHeight = title.empty() ? 0 : measure(title).height;
    layout.title = {px(kPad), titleTop, client.width - px(kPad), titleTop + titleHeight};
    const int contentTop = title.empty() ? titleTop : layout.title.bottom + px(kTitleGap);

    double lowest = 0;
    double highest = 0;
    for (const ChartBar& bar : bars) {
        lowest = std::min(lowest, bar.value);
        highest = std::max(highest, bar.value);
    }
    layout.axis = NiceValueAxis(lowest, highest);
    const bool anyNegative = lowest < 0;

    int widestTick = 0;
    for (const double value : layout.axis.ticks()) {
        ChartTick tick{value, FormatChartValue(value), 0, {}};
        widestTick = std::max(widestTick, measure(tick.text).width);
        layout.ticks.push_back(std::move(tick));
    }

    // Marks sit above the bars (below the negative ones), so the plot leaves them room: a bar that
    // reaches the axis' end still shows its mark.
    const int markHeight = lineHeight + 2 * px(kMarkPadY);
    const int markRoom = markHeight + px(kCallout);

    int widestLegendText = 0;
    for (const ChartBar& bar : bars) {
        ChartBarPlace place;
        place.legendText = bar.label + ": " + FormatChartValue(bar.value);
        widestLegendText = std::max(widestLegendText, measure(place.legendText).width);
        layout.bars.push_back(std::move(place));
    }
    const int rowHeight = lineHeight + px(kLegendRowGap);
    const int legendWidth = bars.empty() ? 0 : 2 * px(kLegendPad) + px(kSwatchWidth) + px(kSwatchGap) + widestLegendText;
    const int legendHeight = bars.empty() ? 0 : 2 * px(kLegendPad) + static_cast<int>(bars.size()) * rowHeight;

    layout.tickLength = px(kTickLength);
    ChartBox& plot = layout.plot;
    plot.left = px(kPad) + widestTick + px(kTickLabelGap) + layout.tickLength;
    plot.right = std::max(plot.left, client.width - px(kPad) - (bars.empty() ? 0 : legendWidth + px(kLegendGap)));
    plot.top = contentTop + markRoom;
    plot.bottom = std::max(plot.top, client.height - px(kPad) - lineHeight - px(kLabelGap) - (anyNegative ? markRoom : 0));

    const double span = layout.axis.max - layout.axis.min;
    const auto yOf = [&](double value) {
        return plot.bottom - static_cast<int>(std::lround((value - layout.axis.min) / span * plot.height()));
    };
    layout.zeroY = yOf(0);

    const int tickRight = plot.left - layout.tickLength - px(kTickLabelGap);
    for (ChartTick& tick : layout.ticks) {
        tick.y = yOf(tick.value);
        const Size size = measure(tick.text);
        tick.label = {tickRight - size.width, tick.y - size.height / 2, tickRight, tick.y - size.height / 2 + size.height};
    }

    const double slot = static_cast<double>(plot.width()) / static_cast<double>(std::max<std::size_t>(bars.size(), 1));
    const int barWidth = std::max(1, static_cast<int>(std::lround(slot * kBarShare)));
    const int labelTop = plot.bottom + (anyNegative ? markRoom : 0) + px(kLabelGap);
    const int legendLeft = client.width - px(kPad) - legendWidth;
    const int legendTop = (plot.top + plot.bottom) / 2 - legendHeight / 2;
    layout.legend = {legendLeft, legendTop, legendLeft + legendWidth, legendTop + legendHeight};

    for (std::size_t i = 0; i < bars.size(); ++i) {
        const ChartBar& bar = bars[i];
        ChartBarPlace& place = layout.bars[i];
        const int centreX = plot.left + static_cast<int>(std::lround(slot * (static_cast<double>(i) + 0.5)));
        const int end = yOf(bar.value);
        const int barLeft = centreX - barWidth / 2;
        place.bar = {barLeft, std::min(end, layout.zeroY), barLeft + barWidth, std::max(end, layout.zeroY)};

        const Size labelSize = measure(bar.label);
        const int markWidth = labelSize.width + 2 * px(kMarkPadX);
        const int markLeft = FitLeft(centreX - markWidth / 2, markWidth, client.width);
        if (bar.value < 0) {
            place.calloutFrom = {centreX, place.bar.bottom};
            const int markTop = place.bar.bottom + px(kCallout);
            place.mark = {markLeft, markTop, markLeft + markWidth, markTop + markHeight};
            place.calloutTo = {centreX, place.mark.top};
        } else {
            place.calloutFrom = {centreX, place.bar.top};
            const int markBottom = place.bar.top - px(kCallout);
            place.mark = {markLeft, markBottom - markHeight, markLeft + markWidth, markBottom};
            place.calloutTo = {centreX, place.mark.bottom};
        }
        place.label = Centred(centreX, labelTop, labelSize);

        const int rowTop = legendTop + px(kLegendPad) + static_cast<int>(i) * rowHeight;
        const int swatchLeft = legendLeft + px(kLegendPad);
        place.swatch = {swatchLeft, rowTop + px(1), swatchLeft + px(kSwatchWidth), rowTop + lineHeight - px(1)};
        const int textLeft = place.swatch.right + px(kSwatchGap);
        place.legendLabel = {textLeft, rowTop, textLeft + measure(place.legendText).width, rowTop + lineHeight};
    }
    return layout;
}

}  // namespace ui
