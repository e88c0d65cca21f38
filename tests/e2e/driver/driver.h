#pragma once
// The e2e driver: starts the program under test and drives its windows as a user would.
//
//   e2e::Process app = e2e::Process::start(exe);
//   e2e::Window chooser = e2e::waitForWindowStartingWith("Sorvex", app.id());
//   chooser.control("Button", "QQ2008所产生的垃圾文件").click();
//   e2e::MessageBoxWindow box = e2e::waitForMessageBox(app.id());
//   box.press(IDOK);
//
// Texts are UTF-8 throughout. Waits poll with a deadline; the ones that must succeed throw
// e2e::Error, which GoogleTest reports as the test's failure.

#include "driver/accessible.h"
#include "driver/message_box.h"
#include "driver/mouse.h"
#include "driver/poll.h"
#include "driver/process.h"
#include "driver/screenshot.h"
#include "driver/window.h"
