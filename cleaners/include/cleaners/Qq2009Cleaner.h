#pragma once
// The QQ2009 cleaner. QQ2009 keeps its caches outside its installation folder: in the user's
// application-data folder, in a user-data folder it records in an INI file below the all-users
// documents folder, and in QQ Music's cache. The installation folder is only checked and measured.

#include "platform/Services.h"
#include "cleaners/ChecklistWindow.h"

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
    // The account number an account folder ("...\123456789\") is named after.
    static std::string AccountNumber(std::string_view accountFolder);

protected:
    // Empties the ticked categories: below the application-data folder, below `userData` and its
    // account folders, and QQ Music's cache, each tick read when the sweep reaches its category;
    // tells what it skipped as unsafe or could not delete.
    SweepReport sweep(const std::string& userData) override;
    void findInstallation() override;
    bool afterConfirm() override;
    std::vector<std::string> measuredScope() override;
    std::string sweepFolder() override { return userDataFolder; }

private:
    // Only an absolute path is looked up: anything else would name a folder below wherever the
    // program was started.
    bool isExistingFolder(const std::string& path);
};

}  // namespace sorvex
