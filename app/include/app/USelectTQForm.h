#pragma once
// The chooser, the program's main window, and the values every window of the process shares.

#include "cleaners/AppContext.h"
#include "platform/Services.h"
#include "ui/Form.h"


namespace sorvex {

class TSelectTQForm : public ui::Form {
public:
    TSelectTQForm(Services& sys, AppContext& app);

    ui::GroupBox& GroupBox1 = control<ui::GroupBox>("GroupBox1");
    ui::Bevel& Bevel1 = control<ui::Bevel>("Bevel1");
    ui::Shape& Shape1 = control<ui::Shape>("Shape1");
    ui::Label& Label2 = control<ui::Label>("Label2");
    ui::Image& Image1 = control<ui::Image>("Image1");
    ui::Label& Label3 = control<ui::Label>("Label3");
    ui::Button& Button1 = control<ui::Button>("Button1");
    ui::Button& Button2 = control<ui::Button>("Button2");
    ui::Button& Button3 = control<ui::Button>("Button3");
    ui::Button& Button4 = control<ui::Button>("Button4");

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button1MouseEnter();
    void Button2MouseEnter();
    void Button3MouseEnter();
    void Button4MouseEnter();
    void Button1MouseLeave();
    void Label3Click();

private:
    // Opens a cleaner window modally with the chooser hidden meanwhile.
    template <typename Window>
    void ShowWhileHidden();

    Services& sys_;
    AppContext& app_;
};

}  // namespace sorvex
