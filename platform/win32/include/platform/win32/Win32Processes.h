#pragma once
// The running programs, from the system's process list.

#include "platform/Processes.h"

namespace sorvex {

class Win32Processes : public virtual Processes {
public:
    std::vector<std::string> runningImages() override;
};

}  // namespace sorvex
