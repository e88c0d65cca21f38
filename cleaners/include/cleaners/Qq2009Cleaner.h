#pragma once
// The QQ2009 cleaner: the checklist over QQ2009 (products/Qq2009.h). The user-data folder is only
// looked up once a run has been confirmed, and the measured folders are the installation, the
// application-data folder's Tencent and a user-data folder outside the installation.

#include "platform/Services.h"
#include "cleaners/ChecklistWindow.h"
#include "products/Qq2009.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex {

class Qq2009Cleaner : public ChecklistWindow {
public:
    Qq2009Cleaner(Services& sys, AppContext& app);

    // APPDATA with a trailing backslash, read once when the window opens; empty when unset.
    std::string appDataFolder;
    // The user-data folder of the last resolution, ending in a backslash; empty before the first.
    std::string userDataFolder;

    // Resolves userDataFolder from the documents folders and UserDataInfo.ini; leaves it as it was
    // when they name none.
    void findUserDataFolder();

protected:
    void sweep(SweepRun& run, const std::string& userData, const IsTicked& ticked) override {
        SweepQq2009(run, sys_, {appDataFolder, userData}, ticked);
    }
    void findInstallation() override;
    bool prepareRun() override;
    std::vector<std::string> measuredScope() override;
    std::string sweepFolder() override { return userDataFolder; }
};

}  // namespace sorvex
