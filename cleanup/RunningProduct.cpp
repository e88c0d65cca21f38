#include "cleanup/RunningProduct.h"

#include "base/PathText.h"
#include "cleanup/ProtectedFolders.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sorvex {

namespace {

std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool IsRunningFrom(Processes& processes, FileSystem& files, std::string_view installFolder,
                   std::string_view programName) {
    const std::string folder = Trim(installFolder);
    // A folder text that is not absolute gives false before any process is listed.
    if (!IsAbsolutePath(folder)) return false;
    const std::vector<std::string> images = processes.runningImages();
    return std::any_of(images.begin(), images.end(), [&](const std::string& image) {
        // The cheap name test goes first, so only matching images have their folders resolved.
        return SameTextIgnoringCase(FileNameOf(image), programName) && IsWithinFolder(files, image, folder);
    });
}

}  // namespace sorvex
