#pragma once
// A PNG encoder with no library behind it: 8-bit RGB, rows unfiltered, the zlib stream made of
// stored (uncompressed) deflate blocks. Screenshots grow larger than compressed ones, and nothing
// needs to be installed in the Wine prefix or run on the host afterwards.

#include <cstdint>
#include <span>
#include <vector>

namespace e2e {

// `rgb` holds height rows of width pixels, top row first, three bytes (red, green, blue) each.
std::vector<std::uint8_t> encodePng(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgb);

}  // namespace e2e
