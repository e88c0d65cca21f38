#pragma once
// What the program reads about itself and other executables: its path, version blocks, its strings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvex {

// The fixed part of a version block, as VS_FIXEDFILEINFO holds it.
struct FileVersion {
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
};

class Module {
public:
    virtual ~Module() = default;
    virtual std::string executablePath() = 0;
    // Nothing when the file has no readable version block.
    virtual std::optional<FileVersion> fileVersion(std::string_view path) = 0;
    virtual std::string loadString(unsigned id) = 0;
};

}  // namespace sorvex
