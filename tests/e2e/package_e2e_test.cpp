// The downloadable package on the real platform: the Sorvex.exe unpacked from the ZIP into a
// folder of its own (SORVEX_EXE) starts, shows its chooser, and ends when the chooser is closed.

#include "sorvex_app.h"

#include <gtest/gtest.h>

namespace {

TEST(Package, TheUnpackedProgramShowsItsChooserAndEndsWithIt) {
    auto app = e2e::StartSorvex();
    EXPECT_TRUE(app.chooser.isVisible());
    app.chooser.close();
    ASSERT_TRUE(app.process.waitForExit()) << "the program kept running after its chooser closed";
    EXPECT_EQ(app.process.exitCode(), 0u);
}

}  // namespace
