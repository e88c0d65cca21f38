#pragma once
// The QQ Game cleaner: the checklist over the lobby (products/QqGame.h).

#include "platform/Services.h"
#include "cleaners/ChecklistWindow.h"
#include "products/QqGame.h"

#include <string>
#include <string_view>

namespace sorvex {

class QqGameCleaner : public ChecklistWindow {
public:
    QqGameCleaner(Services& sys, AppContext& app);

protected:
    void sweep(SweepRun& run, const std::string& folder, const IsTicked& ticked) override {
        SweepQqGame(run, folder, ticked);
    }
};

}  // namespace sorvex
