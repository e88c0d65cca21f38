#pragma once
// The QQ Game cleaner: everything it deletes lies inside the lobby's installation folder, with no
// per-account folders; three of its categories spare files or folders the lobby still needs.

#include "platform/Services.h"
#include "cleaners/ChecklistWindow.h"

#include <string>
#include <string_view>

namespace sorvex {

// Hands the lobby's ticked categories below its installation folder to the run, in checklist order.
void SweepQqGame(SweepRun& run, std::string_view installation, const IsTicked& ticked);

class QqGameCleaner : public ChecklistWindow {
public:
    QqGameCleaner(Services& sys, AppContext& app);

protected:
    void sweep(SweepRun& run, const std::string& folder, const IsTicked& ticked) override {
        SweepQqGame(run, folder, ticked);
    }
};

}  // namespace sorvex
