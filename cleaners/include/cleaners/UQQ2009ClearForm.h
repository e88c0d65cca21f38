#pragma once
// The QQ2009 cleaner. QQ2009 keeps its caches outside its installation folder: in the user's
// application-data folder, in a user-data folder it records in an INI file below the all-users
// documents folder, and in QQ Music's cache. The installation folder is only checked and measured.

#include "platform/Services.h"
#include "cleaners/ChecklistFrame.h"

#include <string>
#include <string_view>
#include <vector>

namespace sorvex {

class TQQ2009ClearForm : public TChecklistFrame {
public:
    TQQ2009ClearForm(Services& sys, AppContext& app);

    // The QQ2009 installation folder, as the registry or Browse gave it.
    std::string QQPath;
    // APPDATA with a trailing backslash, read once when the window opens; empty when unset.
    std::string AppDataPath;
    // The user-data folder of the last resolution, ending in a backslash; empty before the first.
    std::string UserDataPath;

    // QQPath from the registry, unchanged.
    void GetRegQQPath() { QQPath = ReadRegistryText(sys_, profile_.installation); }
    // Resolves UserDataPath from the documents folders and UserDataInfo.ini; leaves it as it was
    // when they name none.
    void GetQQUserDataPath();
    // Empties the ticked categories: below the application-data folder, below `userData` and its
    // account folders, and QQ Music's cache, each tick read when the sweep reaches its category;
    // tells what it skipped as unsafe or could not delete.
    SweepReport ClearQQ(const std::string& userData);
    // The account number an account folder ("...\123456789\") is named after.
    static std::string GetQQNum(std::string_view accountFolder);

protected:
    std::string& InstallFolder() override { return QQPath; }
    void FindInstallation() override;
    bool AfterConfirm() override;
    std::vector<std::string> MeasuredScope() override;
    std::string SweepFolder() override { return UserDataPath; }
    SweepReport Sweep(const std::string& folder) override { return ClearQQ(folder); }

private:
    // Only an absolute path is looked up: anything else would name a folder below wherever the
    // program was started.
    bool ExistingFolder(const std::string& path);
};

}  // namespace sorvex
