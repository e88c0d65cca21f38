#pragma once
// What the windows of one run of the program share. The program's entry point owns it and hands
// it to the chooser, which hands it to every window it opens.

#include <string>

namespace sorvex {

struct AppContext {
    // "Sorvex  Ver." and the program's file version; every window's title starts with it.
    std::string title;
};

}  // namespace sorvex
