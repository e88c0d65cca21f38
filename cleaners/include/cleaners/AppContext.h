#pragma once
// What the windows of one run of the program share. The program's entry point owns it and hands
// it to the chooser, which hands it to every window it opens.

#include "ui/Form.h"

#include <stdexcept>
#include <string>

namespace sorvex {

struct AppContext {
    // "Sorvex  Ver." and the program's file version; every window's title starts with it.
    std::string title;
    // The forms' application the entry point made: every window is built on it.
    ui::Application* forms = nullptr;
};

// The application a window is built on; a window opened without one is a fault of the program.
inline ui::Application& FormsOf(const AppContext& app) {
    if (!app.forms) throw std::logic_error("a window opened without the program's application");
    return *app.forms;
}

}  // namespace sorvex
