#pragma once
// QQ2009 keeps its caches outside its installation folder: in the user's application-data folder,
// in a user-data folder it records in an INI file below the all-users documents folder, and in
// QQ Music's cache. The installation folder is only checked and measured.

#include "products/Product.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex {

inline constexpr ProductProgram kQq2009Program{"QQ2009", "QQ.exe"};  // in Bin\ below the installation

const InstalledProduct& Qq2009Product();

// Where QQ2009's categories lie, each folder ending in a backslash.
struct Qq2009Folders {
    std::string appData;   // APPDATA; empty when unset
    std::string userData;  // the user-data folder, holding the account folders
};

// APPDATA with a trailing backslash; empty when unset.
std::string Qq2009AppDataFolder(Settings& settings);

// The user-data folder that UserDataInfo.ini below the all-users documents folder names for the
// installation, ending in a backslash; nothing when the settings name none.
std::optional<std::string> FindQq2009UserDataFolder(Services& sys, std::string_view installFolder);

// QQ2009 as it stands now: its installation, user-data and application-data folders, each with
// how it was found (the user-data folder empty when the settings name none).
struct LocatedQq2009 {
    std::string installation;
    Qq2009Folders folders;
    std::vector<Place> places;
};
LocatedQq2009 LocateQq2009(Services& sys);

// The account number an account folder ("...\123456789\") is named after.
std::string Qq2009AccountNumber(std::string_view accountFolder);

// Hands QQ2009's ticked categories to the run, in checklist order, which is the sweep's.
// QQ Music's cache is read from the registry when its category is reached.
void SweepQq2009(SweepRun& run, Registry& registry, const Qq2009Folders& folders, const IsTicked& ticked);

}  // namespace sorvex
