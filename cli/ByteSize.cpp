/*
 * Turns a typed size such as "1.5 GB" into a whole number of bytes, or nullopt when the text is no
 * size. The digits are read into an integer whole part and a scaled fraction, without floating
 * point, and what follows them is looked up as a unit whose power of 1024 scales both. A size
 * beyond the int64 range is refused rather than wrapped.
 */
#include "cli/ByteSize.h"

#include "base/PathText.h"

#include <limits>
#include <string>
#include <utility>

namespace sorvex::cli {

namespace {

// Names are lower case because PowerOf folds the typed unit before comparing; no unit at all means
// bytes.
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
    constexpr std::uint64_t kMost = std::numeric_limits<std::int64_t>::max();
    // Exact in 64 bits: the whole part, and at most six fractional digits over 10^6 (a millionth
    // of a terabyte unit is a megabyte at most, and 10^6 times 2^40 still fits).
    constexpr std::uint64_t kFractionScaleRead = 1'000'000;
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
    std::uint64_t fractionScale = 1;
    bool anyDigit = false;
    std::size_t at = 0;
    for (; at < trimmed.size() && IsDigit(trimmed[at]); ++at) {
        anyDigit = true;
        const auto digit = static_cast<std::uint64_t>(trimmed[at] - '0');
        // Tests before multiplying, so whole * 10 + digit can never pass kMost.
        if (whole > (kMost - digit) / 10) return std::nullopt;
        whole = whole * 10 + digit;
    }
    if (at < trimmed.size() && trimmed[at] == '.') {
        for (++at; at < trimmed.size() && IsDigit(trimmed[at]); ++at) {
            anyDigit = true;
            // Digits past the sixth are still consumed, so that the unit is found after them, but
            // are dropped from the value.
            if (fractionScale == kFractionScaleRead) continue;
            fraction = fraction * 10 + static_cast<std::uint64_t>(trimmed[at] - '0');
            fractionScale *= 10;
        }
    }
    if (!anyDigit) return std::nullopt;
    const std::optional<int> power = PowerOf(Trim(std::string_view(trimmed).substr(at)));
    if (!power) return std::nullopt;
    const std::uint64_t unit = std::uint64_t{1} << (10 * *power);
    if (whole > kMost / unit) return std::nullopt;
    // "1.5kb" gives 1 * 1024 + 5 * 1024 / 10 = 1536; a remainder below one byte is cut off.
    const std::uint64_t bytes = whole * unit + fraction * unit / fractionScale;
    if (bytes > kMost) return std::nullopt;
    return static_cast<std::int64_t>(bytes);
}

}  // namespace sorvex::cli
