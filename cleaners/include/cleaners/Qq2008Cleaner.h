#pragma once
// The QQ2008 cleaner: QQ2008 keeps every cache under its installation folder, the shared ones
// directly in it and the rest in one folder per account.

#include "platform/Services.h"
#include "cleaners/ChecklistWindow.h"

#include <string>

namespace sorvex {

// The string-table entry of Sorvex.exe that holds the Browse prompt.
inline constexpr unsigned kBrowsePromptString = 65287;

class Qq2008Cleaner : public ChecklistWindow {
public:
    Qq2008Cleaner(Services& sys, AppContext& app);

protected:
    // Empties the ticked categories below the installation folder, each tick read when the sweep
    // reaches its category; tells what it skipped as unsafe or could not delete.
    SweepReport sweep(const std::string& folder) override;
    std::string browsePrompt() override;
};

}  // namespace sorvex
