#pragma once
// The QQ2009 cleaner. QQ2009 keeps its caches outside its installation folder: in the user's
// application-data folder, in a user-data folder it records in an INI file below the all-users
// documents folder, and in QQ Music's cache. The installation folder is only checked and measured.

#include "platform/Services.h"
#include "cleaners/ChecklistWindow.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex {

// Where QQ2009's categories lie, each folder ending in a backslash.
struct Qq2009Folders {
    std::string appData;   // APPDATA; empty when unset
    std::string userData;  // the user-data folder, holding the account folders
};

// The user-data folder that UserDataInfo.ini below the all-users documents folder names for the
// installation, ending in a backslash; nothing when the settings name none.
std::optional<std::string> FindQq2009UserDataFolder(Services& sys, std::string_view installFolder);

// Hands QQ2009's ticked categories to the run, in checklist order, which is the sweep's.
// QQ Music's cache is read from the registry when its category is reached.
void SweepQq2009(SweepRun& run, Registry& registry, const Qq2009Folders& folders, const IsTicked& ticked);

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
    // The account number an account folder ("...\123456789\") is named after.
    static std::string AccountNumber(std::string_view accountFolder);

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
