#pragma once
// The registry on the real system, read-only, the 32-bit view of machine-wide keys first.

#include "platform/Registry.h"

namespace sorvex {

class Win32Registry : public virtual Registry {
public:
    std::unique_ptr<RegistryKey> openRegistryKey(RegistryRoot root, std::string_view path) override;
};

}  // namespace sorvex
