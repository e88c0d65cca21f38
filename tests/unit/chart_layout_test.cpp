// The chart's layout arithmetic: the value axis it picks and where bars, marks, callouts, labels
// and the legend land, for the sizes the cleaner windows give it.

#include "ui/ChartLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ui::ChartBar;
using ui::ChartBox;
using ui::ChartLayout;

// The two colours only give the bars different fills; no test here reads them back.
constexpr ui::Color kRed = 255;
constexpr ui::Color kGreen = 65280;
// Mixes Chinese and ASCII text, so its byte length and its character count differ: 19 characters
// make 133 px under FixedPitch at 96 dpi.
const std::string kTitle = "清理前后文件数量对比柱状图-单位：KB";

// A chart on a tab page of the cleaner windows at 96 dpi.
constexpr ui::Size kPage{345, 219};

// A fixed-pitch stand-in for the chart's font: 7 px per character and 13 px lines at 96 dpi.
ui::MeasureText FixedPitch(int dpi) {
    // Captures the dpi by value because the returned function outlives this call's parameter.
    return [dpi](std::string_view text) {
        int characters = 0;
        // Counts UTF-8 lead bytes and skips continuation bytes (10xxxxxx), so "清理前" is three
        // characters although it takes nine bytes.
        for (const char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        // Multiplies before dividing, so the whole text is rounded once and not each character:
        // three characters give 21 x 13 at 96 dpi and 42 x 26 at 192.
        return ui::Size{characters * 7 * dpi / 96, 13 * dpi / 96};
    };
}

// One dpi goes to both the layout and the text measure, so that lengths and font grow together; a
// test that passes its own dpi must also scale the client size.
ChartLayout LayOut(std::vector<ChartBar> bars, ui::Size client = kPage, int dpi = 96) {
    return ui::LayOutChart(client, dpi, kTitle, bars, FixedPitch(dpi));
}

// The order matters to the tests: index 0 is the "before" bar and index 1 the "after" bar.
std::vector<ChartBar> BeforeAfter(double before, double after) {
    return {{before, "清理前", kRed}, {after, "清理后", kGreen}};
}

// Shared edges count as inside, so a bar standing on the zero line or reaching the plot's top
// still passes.
bool Inside(const ChartBox& inner, const ChartBox& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The comparisons are strict: boxes that only touch do not overlap, such as one ending at x = 281
// and another starting there.
bool Overlap(const ChartBox& a, const ChartBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The first two fields are the values to cover; the other three are the axis expected for them.
struct AxisCase {
    double lowest;
    double highest;
    double min;
    double max;
    double step;
    // GoogleTest uses this to print a case, so a failure names the range of values and not the
    // struct's raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const AxisCase& c) {
        return out << c.lowest << ".." << c.highest;
    }
};

class NiceAxis : public testing::TestWithParam<AxisCase> {};

// The extent is the largest magnitude rounded up to 1, 2 or 5 times a power of ten: 123 gives
// 200, not 150. Ones and fives split into five steps, twos into four.
INSTANTIATE_TEST_SUITE_P(Extents, NiceAxis,
                         testing::Values(AxisCase{0, 0, 0, 1, 0.2}, AxisCase{0, 1, 0, 1, 0.2},
                                         AxisCase{0, 7, 0, 10, 2}, AxisCase{0, 10, 0, 10, 2},
                                         AxisCase{0, 11, 0, 20, 5}, AxisCase{0, 123, 0, 200, 50},
                                         AxisCase{0, 200, 0, 200, 50}, AxisCase{0, 201, 0, 500, 100},
                                         AxisCase{0, 999, 0, 1000, 200}, AxisCase{0, 1000, 0, 1000, 200},
                                         AxisCase{0, 0.3, 0, 0.5, 0.1}, AxisCase{0, 5e9, 0, 5e9, 1e9},
                                         AxisCase{0, 5000000001.0, 0, 1e10, 2e9},
                                         // The side of zero with the smaller magnitude takes only
                                         // the steps its values need.
                                         AxisCase{-7, 123, -50, 200, 50}, AxisCase{-30, 20, -50, 20, 10},
                                         AxisCase{-123, 0, -200, 0, 50}, AxisCase{-0.5, 0, -0.5, 0, 0.1}));

// For -7..123 the larger magnitude gives an end of 200 and a step of 50, and -7 needs a single
// step below zero, so the axis is -50..200 with six ticks.
TEST_P(NiceAxis, RoundsTheExtentAndKeepsZero) {
    const AxisCase c = GetParam();
    const ui::ValueAxis axis = ui::NiceValueAxis(c.lowest, c.highest);
    // Compares within a few units in the last place, as steps such as 0.1 and 0.2 have no exact
    // binary form.
    EXPECT_DOUBLE_EQ(axis.min, c.min);
    EXPECT_DOUBLE_EQ(axis.max, c.max);
    EXPECT_DOUBLE_EQ(axis.step, c.step);

    const std::vector<double> ticks = axis.ticks();
    // The quotient is rounded because fractional steps may leave it a hair off a whole number; the
    // extra one counts the tick at the starting end. It is an ASSERT because front() and back()
    // below need a tick to read.
    ASSERT_EQ(ticks.size(), static_cast<std::size_t>(std::lround((c.max - c.min) / c.step)) + 1);
    EXPECT_DOUBLE_EQ(ticks.front(), c.min);
    EXPECT_DOUBLE_EQ(ticks.back(), c.max);
    // Zero is a tick of its own, exactly, so it prints as 0 and carries the X axis.
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), 0.0), ticks.end());
}

TEST(ChartValueText, ReadsAsAPlainNumber) {
    EXPECT_EQ(ui::FormatChartValue(0), "0");
    EXPECT_EQ(ui::FormatChartValue(123), "123");
    EXPECT_EQ(ui::FormatChartValue(-7), "-7");
    EXPECT_EQ(ui::FormatChartValue(5e9), "5000000000");
    // In doubles 3 * 0.2 is slightly more than 0.6, so the formatter has to drop the tail of
    // digits.
    EXPECT_EQ(ui::FormatChartValue(3 * 0.2), "0.6");
    // Every tick of a 0..1 axis, built from steps of 0.2, prints short.
    std::vector<std::string> texts;
    // A range of 0..0 falls back to the axis 0..1, which is where these six ticks come from.
    for (const double tick : ui::NiceValueAxis(0, 0).ticks()) texts.push_back(ui::FormatChartValue(tick));
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "0.2", "0.4", "0.6", "0.8", "1"}));
}

TEST(ChartLayout, BarHeightsAreProportionalToTheirValues) {
    for (const auto& [before, after] : {std::pair{123.0, 80.0}, std::pair{100.0, 50.0}, std::pair{5e9, 4.2e9},
                                        std::pair{1.0, 0.0}}) {
        SCOPED_TRACE(std::to_string(before) + " / " + std::to_string(after));
        const ChartLayout layout = LayOut(BeforeAfter(before, after));
        // Stops here on a wrong count, since the loop indexes both bars.
        ASSERT_EQ(layout.bars.size(), 2u);
        EXPECT_EQ(layout.zeroY, layout.plot.bottom);
        // Pixels per unit can be taken from axis.max alone because no value here is negative: the
        // axis starts at 0 and the zero line is the plot's bottom, as just checked. For 123 the
        // axis ends at 200, so that bar fills 61.5% of the height.
        const double perUnit = layout.plot.height() / layout.axis.max;
        for (std::size_t i = 0; i < 2; ++i) {
            const ChartBox& bar = layout.bars[i].bar;
            EXPECT_EQ(bar.bottom, layout.zeroY);
            // Allows one pixel because the box edges are whole pixels.
            EXPECT_NEAR(bar.height(), (i == 0 ? before : after) * perUnit, 1.0);
            EXPECT_TRUE(Inside(bar, layout.plot));
        }
    }
}

TEST(ChartLayout, ABarAtTheAxisEndReachesThePlotTop) {
    // 200 is already a round extent, so the axis ends on the bar's own value and leaves no
    // headroom in the plot.
    const ChartLayout layout = LayOut(BeforeAfter(200, 10));
    EXPECT_EQ(layout.axis.max, 200);
    EXPECT_EQ(layout.bars[0].bar.top, layout.plot.top);
    EXPECT_EQ(layout.ticks.back().y, layout.plot.top);
    EXPECT_EQ(layout.ticks.front().y, layout.plot.bottom);
}

TEST(ChartLayout, MarksStandAboveTheirBarsJoinedByACallout) {
    // The cases take a bar at full height, where the mark has the least room under the title, two
    // flat bars, and two equal bars, whose marks stand side by side at the same height.
    for (const auto& [before, after] : {std::pair{200.0, 10.0}, std::pair{0.0, 0.0}, std::pair{5e9, 5e9}}) {
        SCOPED_TRACE(std::to_string(before) + " / " + std::to_string(after));
        const ChartLayout layout = LayOut(BeforeAfter(before, after));
        for (const ui::ChartBarPlace& place : layout.bars) {
            // Integer halving can drop half a pixel, which is why the mark's own centre is
            // compared with a tolerance of 1 below.
            const int centre = (place.bar.left + place.bar.right) / 2;
            EXPECT_EQ(place.calloutFrom, (ui::ChartPoint{centre, place.bar.top}));
            EXPECT_EQ(place.calloutTo, (ui::ChartPoint{centre, place.mark.bottom}));
            EXPECT_LT(place.mark.bottom, place.bar.top);
            EXPECT_NEAR((place.mark.left + place.mark.right) / 2, centre, 1);
            // Wide enough for "清理前" and a line high, never over the title.
            EXPECT_GE(place.mark.width(), 3 * 7);
            EXPECT_GE(place.mark.height(), 13);
            EXPECT_GE(place.mark.top, layout.title.bottom);
        }
        EXPECT_FALSE(Overlap(layout.bars[0].mark, layout.bars[1].mark));
    }
}

TEST(ChartLayout, ZerosStillShowAnAxisAndFlatBars) {
    const ChartLayout layout = LayOut(BeforeAfter(0, 0));
    EXPECT_EQ(layout.axis.min, 0);
    EXPECT_EQ(layout.axis.max, 1);
    EXPECT_GT(layout.plot.height(), 100);
    for (const ui::ChartBarPlace& place : layout.bars) {
        EXPECT_EQ(place.bar.height(), 0);
        EXPECT_EQ(place.bar.top, layout.plot.bottom);
        // A flat bar keeps its width, so its mark and label still have a place to centre on.
        EXPECT_GT(place.bar.width(), 0);
    }

    // With no bars the axis is still 0..1 in steps of 0.2, hence six ticks, and the legend takes
    // no width.
    const ChartLayout empty = LayOut({});
    EXPECT_TRUE(empty.bars.empty());
    EXPECT_EQ(empty.ticks.size(), 6u);
    EXPECT_EQ(empty.zeroY, empty.plot.bottom);
    EXPECT_GT(empty.plot.height(), 100);
    EXPECT_EQ(empty.legend.width(), 0);
}

TEST(ChartLayout, LabelsStandUnderTheAxisBelowTheirBars) {
    const ChartLayout layout = LayOut(BeforeAfter(123, 80));
    for (const ui::ChartBarPlace& place : layout.bars) {
        EXPECT_GT(place.label.top, layout.plot.bottom);
        EXPECT_LE(place.label.bottom, kPage.height);
        EXPECT_NEAR((place.label.left + place.label.right) / 2, (place.bar.left + place.bar.right) / 2, 1);
    }
    EXPECT_LT(layout.bars[0].bar.right, layout.bars[1].bar.left);
}

TEST(ChartLayout, TickLabelsFitLeftOfTheAxisEvenForBigValues) {
    // The widest tick label is "5000000000", 70 px at this pitch, so the plot's left edge has to
    // move right to make room for it.
    const ChartLayout layout = LayOut(BeforeAfter(5e9, 1));
    EXPECT_EQ(layout.ticks.back().text, "5000000000");
    for (const ui::ChartTick& tick : layout.ticks) {
        EXPECT_GE(tick.label.left, 0);
        EXPECT_LT(tick.label.right, layout.plot.left);
        // Bytes equal characters here because the tick texts are plain ASCII digits.
        EXPECT_EQ(tick.label.width(), static_cast<int>(tick.text.size()) * 7);
    }
    // Ticks run upward from min to max.
    for (std::size_t i = 1; i < layout.ticks.size(); ++i) EXPECT_LT(layout.ticks[i].y, layout.ticks[i - 1].y);
}

TEST(ChartLayout, LegendListsTheBarsBesideThePlot) {
    const ChartLayout layout = LayOut(BeforeAfter(123, 80));
    EXPECT_EQ(layout.bars[0].legendText, "清理前: 123");
    EXPECT_EQ(layout.bars[1].legendText, "清理后: 80");
    EXPECT_GT(layout.legend.left, layout.plot.right);
    EXPECT_LE(layout.legend.right, kPage.width);
    for (const ui::ChartBarPlace& place : layout.bars) {
        EXPECT_TRUE(Inside(place.swatch, layout.legend));
        EXPECT_TRUE(Inside(place.legendLabel, layout.legend));
    }
    // Legend rows may touch but not overlap.
    EXPECT_LE(layout.bars[0].legendLabel.bottom, layout.bars[1].legendLabel.top);
}

// The windows put a "单位：KB" label inside the chart at 281, 80 (48 x 13); the plot keeps clear of
// it for the counts and sizes a cleaner measures.
TEST(ChartLayout, ThePlotLeavesTheUnitLabelClear) {
    // The box checked is 50 px wide, a little more than the label itself.
    const ChartBox unitLabel{281, 80, 281 + 50, 80 + 13};
    for (const auto& [before, after] : {std::pair{123.0, 80.0}, std::pair{99999.0, 99999.0}, std::pair{0.0, 0.0}}) {
        const ChartLayout layout = LayOut(BeforeAfter(before, after));
        // Compares the right edge alone, so the plot stays clear of the label's column at any
        // height.
        EXPECT_LE(layout.plot.right, unitLabel.left) << before;
        EXPECT_FALSE(Overlap(layout.legend, unitLabel)) << before;
    }
}

TEST(ChartLayout, NegativeBarsHangFromTheZeroLineWithTheirMarkBelow) {
    // The axis becomes -50..200, a span of 250 with zero inside it; the negative bar's height is
    // therefore 7/250 of the plot.
    const ChartLayout layout = LayOut(BeforeAfter(-7, 123));
    EXPECT_EQ(layout.axis.min, -50);
    EXPECT_GT(layout.zeroY, layout.plot.top);
    EXPECT_LT(layout.zeroY, layout.plot.bottom);

    const ui::ChartBarPlace& negative = layout.bars[0];
    EXPECT_EQ(negative.bar.top, layout.zeroY);
    EXPECT_NEAR(negative.bar.height(), 7 * layout.plot.height() / 250.0, 1.0);
    // Everything is mirrored for a negative bar: the callout starts at its bottom and runs down to
    // the top of the mark, which must still end above the bar's label.
    EXPECT_EQ(negative.calloutFrom.y, negative.bar.bottom);
    EXPECT_EQ(negative.calloutTo.y, negative.mark.top);
    EXPECT_GT(negative.mark.top, negative.bar.bottom);
    EXPECT_LT(negative.mark.bottom, negative.label.top);

    const ui::ChartBarPlace& positive = layout.bars[1];
    EXPECT_EQ(positive.bar.bottom, layout.zeroY);
    EXPECT_LT(positive.mark.bottom, positive.bar.top);
}

// Every length scales with the DPI, so at 192 dpi the chart is the 96-dpi one twice over.
TEST(ChartLayout, ScalesWithTheDpi) {
    const ChartLayout at96 = LayOut(BeforeAfter(123, 80));
    // Client size, dpi and font pitch all double together; changing only one of them would give a
    // different layout, not a scaled one.
    const ChartLayout at192 = LayOut(BeforeAfter(123, 80), {kPage.width * 2, kPage.height * 2}, 192);
    // Each edge may be off by 2 px, since a length rounded at 96 dpi has its rounding error
    // doubled in the comparison.
    const auto expectDoubled = [](const ChartBox& small, const ChartBox& big) {
        EXPECT_NEAR(big.left, 2 * small.left, 2);
        EXPECT_NEAR(big.top, 2 * small.top, 2);
        EXPECT_NEAR(big.right, 2 * small.right, 2);
        EXPECT_NEAR(big.bottom, 2 * small.bottom, 2);
    };
    expectDoubled(at96.title, at192.title);
    expectDoubled(at96.plot, at192.plot);
    expectDoubled(at96.legend, at192.legend);
    for (std::size_t i = 0; i < 2; ++i) {
        expectDoubled(at96.bars[i].bar, at192.bars[i].bar);
        expectDoubled(at96.bars[i].mark, at192.bars[i].mark);
        expectDoubled(at96.bars[i].label, at192.bars[i].label);
    }
    EXPECT_EQ(at192.tickLength, 2 * at96.tickLength);
}

// A chart on a page not yet laid out, or squeezed, gets no inside-out boxes.
TEST(ChartLayout, TinyClientsGiveNoInvertedBoxes) {
    for (const ui::Size client : {ui::Size{0, 0}, ui::Size{10, 10}, ui::Size{60, 40}}) {
        // Values on both sides of zero (axis -100..200) make one bar rise and the other hang, so
        // both directions are tried in the cramped plot.
        const ChartLayout layout = LayOut(BeforeAfter(123, -80), client);
        EXPECT_GE(layout.plot.width(), 0);
        EXPECT_GE(layout.plot.height(), 0);
        for (const ui::ChartBarPlace& place : layout.bars) {
            EXPECT_GE(place.bar.width(), 0);
            EXPECT_GE(place.bar.height(), 0);
            // A mark wider than the space around its bar has to be held at the left edge instead
            // of being centred past it.
            EXPECT_GE(place.mark.left, 0);
        }
    }
}

}  // namespace
