#pragma once
// Handing an address to the shell.

#include "platform/WindowOwner.h"

#include <string_view>

namespace sorvex {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens an address with the verb "open", shown normally; failures are silent.
    virtual void shellOpen(WindowOwner owner, std::string_view address) = 0;
};

}  // namespace sorvex
