#pragma once
// The base of a test that opens windows: the application state the chooser hands every window it
// opens, and the headless hooks a test may set, cleared after each test so none leaks into the next.

#include "cleaners/AppContext.h"
#include "ui/Form.h"

#include <gtest/gtest.h>

namespace sorvex::test {

// What the chooser hands every window it opens.
inline AppContext WindowContext() { return {.title = "Sorvex  Ver.2.0.0.221", .lastRun = {}}; }

template <typename Base>
class WindowTestOn : public Base {
protected:
    AppContext app = WindowContext();
    void TearDown() override { ui::HeadlessHooks() = {}; }
};

using WindowTest = WindowTestOn<::testing::Test>;
template <typename Param>
using WindowTestWithParam = WindowTestOn<::testing::TestWithParam<Param>>;

}  // namespace sorvex::test
