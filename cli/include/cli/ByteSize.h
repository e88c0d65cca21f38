#pragma once
// A size as a person writes it on the command line: "500MB", "1.5GB", "4096".

#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvex::cli {

// Bytes for `text`: a number (digits, optionally a point and more digits) and a unit B, KB, MB, GB
// or TB (also KiB, MiB, GiB, TiB; any letter case; none means bytes), each 1024 times the one
// before, as Explorer counts them; blanks may stand between the number and the unit. A fraction
// of a byte, and digits past the sixth after the point, are dropped. Nothing when the text is not
// such a size or the bytes pass 2^63 - 1.
std::optional<std::int64_t> ParseByteSize(std::string_view text);

}  // namespace sorvex::cli
