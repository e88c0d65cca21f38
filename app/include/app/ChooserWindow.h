#pragma once
// The chooser, the program's main window, and the values every window of the process shares.

#include "cleaners/AppContext.h"
#include "platform/Services.h"
#include "ui/Form.h"

#include <array>


namespace sorvex {

class ChooserWindow : public ui::Form {
public:
    ChooserWindow(Services& sys, AppContext& app);

    ui::GroupBox& productGroup = control<ui::GroupBox>("productGroup");
    ui::Bevel& divider = control<ui::Bevel>("divider");
    ui::Shape& textCard = control<ui::Shape>("textCard");
    ui::Label& descriptionLabel = control<ui::Label>("descriptionLabel");
    ui::Image& programIcon = control<ui::Image>("programIcon");
    ui::Label& blogLink = control<ui::Label>("blogLink");
    ui::Button& qq2008Button = control<ui::Button>("qq2008Button");
    ui::Button& qqLiveButton = control<ui::Button>("qqLiveButton");
    ui::Button& qqGameButton = control<ui::Button>("qqGameButton");
    ui::Button& qq2009Button = control<ui::Button>("qq2009Button");

    void onCreated() override;
    void onQq2008Clicked();
    void onQqLiveClicked();
    void onQqGameClicked();
    void onQq2009Clicked();
    void onQq2008PointerEntered();
    void onQqLivePointerEntered();
    void onQqGamePointerEntered();
    void onQq2009PointerEntered();
    void onProductButtonPointerLeft();
    void onProductButtonFocusLeft();
    void onBlogLinkClicked();

private:
    std::array<ui::Button*, 4> productButtons();
    // Opens a cleaner window modally with the chooser hidden meanwhile.
    template <typename Window>
    void showWhileHidden();

    Services& sys_;
    AppContext& app_;
};

}  // namespace sorvex
