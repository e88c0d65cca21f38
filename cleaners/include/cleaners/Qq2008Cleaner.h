#pragma once
// The QQ2008 cleaner: the checklist over QQ2008 (products/Qq2008.h), its Browse prompt from the
// string table.

#include "platform/Services.h"
#include "cleaners/ChecklistWindow.h"
#include "products/Qq2008.h"

#include <string>
#include <string_view>

namespace sorvex {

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
