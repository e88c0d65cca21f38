#pragma once
// Before a sweep: while the product runs from its installation folder, the window asks the user
// to close it first, and nothing is deleted until it is closed or the user gives up.

#include "platform/Services.h"
#include "products/Product.h"

#include <string>
#include <string_view>

namespace sorvex {

inline constexpr std::string_view kRunningProductCaption = "提示";

// The Retry/Cancel box's text while the product runs.
std::string RunningProductText(const ProductProgram& program);

// True once the product does not run from `installFolder`: at once, or after the user closed it
// and pressed Retry. False when the user pressed Cancel while it still ran.
bool AskUntilClosed(Services& sys, WindowOwner owner, std::string_view installFolder, const ProductProgram& program);

}  // namespace sorvex
