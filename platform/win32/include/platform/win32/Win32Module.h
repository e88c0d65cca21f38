#pragma once
// The program's own path and strings, and the version blocks of executables.

#include "platform/Module.h"

namespace sorvex {

class Win32Module : public virtual Module {
public:
    std::string executablePath() override;
    std::optional<FileVersion> fileVersion(std::string_view path) override;
    std::string loadString(unsigned id) override;
};

}  // namespace sorvex
