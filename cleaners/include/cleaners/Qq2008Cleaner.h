#pragma once
// The QQ2008 cleaner: QQ2008 keeps every cache under its installation folder, the shared ones
// directly in it and the rest in one folder per account.

#include "platform/Services.h"
#include "cleaners/ChecklistWindow.h"

#include <string>
#include <string_view>

namespace sorvex {

// Hands QQ2008's ticked categories below its installation folder to the run, in the sweep's
// fixed order, which is not the checklist's.
void SweepQq2008(SweepRun& run, std::string_view installation, const IsTicked& ticked);

// The string-table entry of Sorvex.exe that holds the Browse prompt.
inline constexpr unsigned kBrowsePromptString = 65287;

class Qq2008Cleaner : public ChecklistWindow {
public:
    Qq2008Cleaner(Services& sys, AppContext& app);

protected:
    void sweep(SweepRun& run, const std::string& folder, const IsTicked& ticked) override {
        SweepQq2008(run, folder, ticked);
    }
    std::string browsePrompt() override;
};

}  // namespace sorvex
