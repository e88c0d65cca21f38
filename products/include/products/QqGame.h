#pragma once
// The QQ Game lobby: everything it deletes lies inside its installation folder, with no
// per-account folders; three of its categories spare files or folders the lobby still needs.

#include "products/Product.h"

#include <string_view>

namespace sorvex {

inline constexpr ProductProgram kQqGameProgram{"QQ游戏大厅", "QQGame.exe"};

const InstalledProduct& QqGameProduct();

// Hands the lobby's ticked categories below its installation folder to the run, in checklist order.
void SweepQqGame(SweepRun& run, std::string_view installation, const IsTicked& ticked);

}  // namespace sorvex
