#include "app/VersionText.h"

#include <cstddef>
#include <cstdint>

namespace sorvex {

std::string GetFileVersionText(Module& module, std::string_view fileName, bool full) {
    const auto version = module.fileVersion(fileName);
    if (!version) return {};
    const std::uint32_t parts[] = {version->fileVersionMS >> 16, version->fileVersionMS & 0xFFFFu,
                                   version->fileVersionLS >> 16, version->fileVersionLS & 0xFFFFu};
    std::string text;
    for (std::size_t i = 0; i < (full ? 4u : 3u); ++i) {
        if (i > 0) text += '.';
        text += std::to_string(parts[i]);
    }
    return text;
}

}  // namespace sorvex
