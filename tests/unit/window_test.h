#pragma once
// The base of a test that opens windows: the application state the chooser hands every window it
// opens, and the headless hooks a test may set, cleared after each test so none leaks into the next;
// and what a checklist window still shows of a run once it should be idle again.

#include "cleaners/AppContext.h"
#include "cleaners/ChecklistWindow.h"
#include "ui/Form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvex::test {

// What the chooser hands every window it opens.
inline AppContext WindowContext() { return {.title = "Sorvex  Ver.2.0.0.221"}; }

template <typename Base>
class WindowTestOn : public Base {
protected:
    AppContext app = WindowContext();
    void TearDown() override { ui::HeadlessHooks() = {}; }
};

using WindowTest = WindowTestOn<::testing::Test>;
template <typename Param>
using WindowTestWithParam = WindowTestOn<::testing::TestWithParam<Param>>;

// Every part of a checklist window that still shows a run; empty when the user can start again.
inline std::vector<std::string> StillBusy(const ChecklistWindow& w) {
    std::vector<std::string> busy;
    if (!w.goButton.enabled()) busy.emplace_back("Go disabled");
    if (!w.previewButton.enabled()) busy.emplace_back("Preview disabled");
    if (!w.categoryGroup.enabled()) busy.emplace_back("checklist disabled");
    if (w.busyPanel.visible()) busy.emplace_back("busy panel shown");
    if (w.animationTimer.enabled()) busy.emplace_back("animation running");
    return busy;
}

}  // namespace sorvex::test
