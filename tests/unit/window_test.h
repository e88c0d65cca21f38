#pragma once
// The base of a test that opens windows: the in-memory platform they are shown on, the forms'
// application over it and the application state the chooser hands every window it opens, all made
// afresh for each test so nothing leaks into the next; and what a checklist window still shows of a
// run once it should be idle again.

#include "cleaners/AppContext.h"
#include "cleaners/ChecklistWindow.h"
#include "fakes/HeadlessPlatform.h"
#include "ui/Form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvex::test {

// What the chooser hands every window it opens, its windows built on `forms`.
inline AppContext WindowContext(ui::Application& forms) { return {.title = "Sorvex  Ver.2.0.0.221", .forms = &forms}; }

template <typename Base>
class WindowTestOn : public Base {
protected:
    HeadlessPlatform platform;
    ui::Application forms{platform};
    AppContext app = WindowContext(forms);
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
