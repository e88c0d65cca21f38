#pragma once
// The QQ Game cleaner: everything it deletes lies inside the lobby's installation folder, with no
// per-account folders; three of its categories spare files or folders the lobby still needs.

#include "platform/Services.h"
#include "cleaners/ChecklistFrame.h"

#include <string>

namespace sorvex {

class TQQGameClearForm : public TChecklistFrame {
public:
    TQQGameClearForm(Services& sys, AppContext& app);

    // Empties the ticked categories below the installation folder, each tick read when the sweep
    // reaches its category; tells what it skipped as unsafe or could not delete.
    SweepReport ClearQQGame(const std::string& folder);

protected:
    std::string& InstallFolder() override { return gameFolder_; }
    SweepReport Sweep(const std::string& folder) override { return ClearQQGame(folder); }

private:
    // The installation folder, as the registry or Browse gave it; every window reads the registry
    // afresh when it opens.
    std::string gameFolder_;
};

}  // namespace sorvex
