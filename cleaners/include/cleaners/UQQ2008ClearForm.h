#pragma once
// The QQ2008 cleaner: QQ2008 keeps every cache under its installation folder, the shared ones
// directly in it and the rest in one folder per account.

#include "platform/Services.h"
#include "cleaners/ChecklistFrame.h"

#include <string>

namespace sorvex {

// The string-table entry of Sorvex.exe that holds the Browse prompt.
inline constexpr unsigned kBrowsePromptString = 65287;

class TQQ2008ClearForm : public TChecklistFrame {
public:
    TQQ2008ClearForm(Services& sys, AppContext& app);

    // The QQ2008 installation folder, as the registry or Browse gave it.
    std::string QQPath;

    // QQPath from the registry, unchanged.
    void GetRegQQPath() { QQPath = ReadRegistryText(sys_, profile_.installation); }
    // Empties the ticked categories below the installation folder, each tick read when the sweep
    // reaches its category; tells what it skipped as unsafe or could not delete.
    SweepReport ClearQQ(const std::string& folder);

protected:
    std::string& InstallFolder() override { return QQPath; }
    void FindInstallation() override { GetRegQQPath(); }
    std::string BrowsePrompt() override;
    SweepReport Sweep(const std::string& folder) override { return ClearQQ(folder); }
};

}  // namespace sorvex
