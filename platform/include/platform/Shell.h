#pragma once
// Handing an address to the shell.

#include <string_view>

namespace ui {
class Form;
}

namespace sorvex {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens an address with the verb "open", shown normally; failures are silent.
    virtual void shellOpen(const ui::Form& owner, std::string_view address) = 0;
};

}  // namespace sorvex
