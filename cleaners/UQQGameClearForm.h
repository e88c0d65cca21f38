#pragma once
// The QQ Game cleaner: everything it deletes lies inside the lobby's installation folder, with no
// per-account folders; three of its categories spare files or folders the lobby still needs.

#include "app/services.h"
#include "cleaners/ChecklistFrame.h"

#include <string>

namespace sorvex {

// The QQ Game installation folder, as the registry or Browse gave it. It outlives the window, but
// every new window reads it from the registry again.
inline std::string GameFolder;

// GameFolder from the registry, unchanged; empty when the key or the value is missing.
void GetRegGamePath(Services& sys);

class TQQGameClearForm : public TChecklistFrame {
public:
    explicit TQQGameClearForm(Services& sys);

    // Empties the ticked categories below the installation folder, each tick read when the sweep
    // reaches its category; tells what it skipped as unsafe or could not delete.
    SweepReport ClearQQGame(const std::string& folder);

protected:
    std::string& InstallFolder() override { return GameFolder; }
    void FindInstallation() override { GetRegGamePath(sys_); }
    SweepReport Sweep(const std::string& folder) override { return ClearQQGame(folder); }
};

}  // namespace sorvex
