#pragma once
// The QQ Game cleaner: everything it deletes lies inside the lobby's installation folder, with no
// per-account folders; three of its categories spare files or folders the lobby still needs.

#include "platform/Services.h"
#include "cleaners/ChecklistWindow.h"

#include <string>

namespace sorvex {

class QqGameCleaner : public ChecklistWindow {
public:
    QqGameCleaner(Services& sys, AppContext& app);

protected:
    // Empties the ticked categories below the installation folder, each tick read when the sweep
    // reaches its category; tells what it skipped as unsafe or could not delete.
    SweepReport sweep(const std::string& folder) override;
};

}  // namespace sorvex
