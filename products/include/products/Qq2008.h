#pragma once
// QQ2008 keeps every cache under its installation folder, the shared ones directly in it and the
// rest in one folder per account.

#include "products/Product.h"

#include <string_view>

namespace sorvex {

inline constexpr ProductProgram kQq2008Program{"QQ2008", "QQ.exe"};

const InstalledProduct& Qq2008Product();

// Hands QQ2008's ticked categories below its installation folder to the run, in the sweep's
// fixed order, which is not the checklist's.
void SweepQq2008(SweepRun& run, std::string_view installation, const IsTicked& ticked);

}  // namespace sorvex
