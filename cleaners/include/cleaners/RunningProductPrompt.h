#pragma once
// Before a sweep: while the product runs from its installation folder, the window asks the user
// to close it first, and nothing is deleted until it is closed or the user gives up.

#include "platform/Services.h"

#include <string>
#include <string_view>

namespace sorvex {

// A product's program, as the prompt names the product and the process list names its file.
struct ProductProgram {
    std::string_view productName;
    std::string_view fileName;
};

inline constexpr ProductProgram kQq2008Program{"QQ2008", "QQ.exe"};
inline constexpr ProductProgram kQq2009Program{"QQ2009", "QQ.exe"};  // in Bin\ below the installation
inline constexpr ProductProgram kQqGameProgram{"QQ游戏大厅", "QQGame.exe"};
inline constexpr ProductProgram kQqLiveProgram{"QQlive", "QQLive.exe"};

inline constexpr std::string_view kRunningProductCaption = "提示";

// The Retry/Cancel box's text while the product runs.
std::string RunningProductText(const ProductProgram& program);

// True once the product does not run from `installFolder`: at once, or after the user closed it
// and pressed Retry. False when the user pressed Cancel while it still ran.
bool AskUntilClosed(Services& sys, WindowOwner owner, std::string_view installFolder, const ProductProgram& program);

}  // namespace sorvex
