#include "cli/ByteSize.h"

#include "base/PathText.h"

#include <limits>
#include <string>
#include <utility>

namespace sorvex::cli {

namespace {

// 128 bits hold any size times a terabyte unit with room to spare.
__extension__ typedef unsigned __int128 Wide;

constexpr std::pair<std::string_view, int> kUnits[] = {
    {"", 0}, {"b", 0}, {"kb", 1}, {"kib", 1}, {"mb", 2}, {"mib", 2}, {"gb", 3}, {"gib", 3}, {"tb", 4}, {"tib", 4},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<int> PowerOf(std::string_view unit) {
    const std::string folded = FoldCase(unit);
    for (const auto& [name, power] : kUnits)
        if (folded == name) return power;
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> ParseByteSize(std::string_view text) {
    const std::string trimmed = Trim(text);
    constexpr Wide kMost = std::numeric_limits<std::int64_t>::max();
    // Exact in integers: the whole part, and the fraction as digits over 10^fractionDigits. Past
    // 15 fractional digits (a thousandth of a byte of a terabyte) the rest cannot change a byte.
    constexpr Wide kFractionScaleRead = 1'000'000'000'000'000u;
    Wide whole = 0;
    Wide fraction = 0;
    Wide fractionScale = 1;
    bool anyDigit = false;
    std::size_t at = 0;
    for (; at < trimmed.size() && IsDigit(trimmed[at]); ++at) {
        anyDigit = true;
        whole = whole * 10 + static_cast<unsigned>(trimmed[at] - '0');
        if (whole > kMost) return std::nullopt;
    }
    if (at < trimmed.size() && trimmed[at] == '.') {
        for (++at; at < trimmed.size() && IsDigit(trimmed[at]); ++at) {
            anyDigit = true;
            if (fractionScale == kFractionScaleRead) continue;
            fraction = fraction * 10 + static_cast<unsigned>(trimmed[at] - '0');
            fractionScale *= 10;
        }
    }
    if (!anyDigit) return std::nullopt;
    const std::optional<int> power = PowerOf(Trim(std::string_view(trimmed).substr(at)));
    if (!power) return std::nullopt;
    const Wide unit = Wide{1} << (10 * *power);
    const Wide bytes = whole * unit + fraction * unit / fractionScale;
    if (bytes > kMost) return std::nullopt;
    return static_cast<std::int64_t>(bytes);
}

}  // namespace sorvex::cli
