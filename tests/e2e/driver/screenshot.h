#pragma once
// Screenshots of the program's windows, saved as PNG files for people to look at after a run.

#include "driver/window.h"

#include <string>
#include <string_view>

namespace e2e {

// Has the window repainted, then saves what the screen shows of it, frame included, as a PNG
// file; folders on the way are created. Throws Error when the program does not answer, the
// screen cannot be read or the file cannot be written.
void saveScreenshot(const Element& window, const std::string& pngPath);

// The same with a single capture, taken as soon as the window has repainted: for a window that
// keeps moving (a progress bar that bounces), whose captures never agree twice in a row.
void saveScreenshotNow(const Element& window, const std::string& pngPath);

// The file for a screenshot called `name`: in the folder named by SORVEX_SCREENSHOT_DIR (the
// build's screenshot folder, set by ctest), or in "screenshots" beside the test program.
std::string screenshotPath(std::string_view name);

}  // namespace e2e
