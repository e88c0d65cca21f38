#pragma once
// The window the three checklist cleaners share: checklist, path box, description box, busy panel,
// before/after charts and the result message. A product gives its profile as data and its sweep
// as a method; nothing of the frame is written per product.

#include "cleaners/AppContext.h"
#include "cleanup/UShare.h"
#include "platform/Services.h"
#include "ui/Form.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex {

struct ChecklistItem {
    std::string_view caption;
    bool recommended;
    std::string_view hint;
};

// Where the installation folder is found when the window opens.
struct RegistryText {
    RegistryRoot root;
    std::string_view key;
    std::string_view value;
};

// The installation folder is valid when the folder text + `folderSuffix` is a folder and then the
// folder text + `fileSuffix` is a file, both appended without any normalisation.
struct Validation {
    std::string_view folderSuffix;
    std::string_view fileSuffix;
    std::string_view failureMessage;
};

enum class PreFlight { ValidateThenConfirm, ConfirmThenValidate };
enum class MegabyteForm { Hundredths, Whole };

struct ChecklistProfile {
    std::string_view titleSuffix;
    std::span<const ChecklistItem> items;
    bool recommendAtCreation;
    bool warnOnSelectAll;
    RegistryText installation;
    std::string_view browsePrompt;
    Validation validation;
    PreFlight preFlight;
    MegabyteForm megabytes;
    // Layout texts.
    std::string_view pathLabel;
    std::string_view pathHint;
    int checklistHeight;
    std::string_view note;  // empty: the window has no note label
    ui::Rect noteBounds;
    std::string_view chart3Title;
};

// The text of a registry value, exactly as it stands; empty when the key or the value is missing.
std::string ReadRegistryText(Services& sys, const RegistryText& where);

// The account folders directly below `base` (which ends in a backslash): folders whose names are
// 5 to 10 characters, digits once trimmed. Each is `base` + the name exactly as listed + one
// backslash, in listing order. A folder link is no account: its target lies elsewhere.
std::vector<std::string> AccountFolders(Services& sys, std::string_view base);

// The megabyte figure of the result message for a kilobyte difference.
std::string MegabyteText(std::int64_t kilobytes, MegabyteForm form, std::string_view decimalSeparator);

// The result message's three lines.
std::string ResultText(std::int32_t filesDeleted, std::int64_t kilobytesFreed, std::string_view megabytes);

class TChecklistFrame : public ui::Form {
public:
    ui::GroupBox& GroupBox1 = control<ui::GroupBox>("GroupBox1");
    ui::CheckListBox& CheckListBox1 = control<ui::CheckListBox>("CheckListBox1");
    ui::Button& Button3 = control<ui::Button>("Button3");
    ui::Button& Button1 = control<ui::Button>("Button1");
    ui::Button& Button2 = control<ui::Button>("Button2");
    ui::Bevel& Bevel1 = control<ui::Bevel>("Bevel1");
    ui::GroupBox& GroupBox3 = control<ui::GroupBox>("GroupBox3");
    ui::Label& Label3 = control<ui::Label>("Label3");
    ui::GroupBox& GroupBox2 = control<ui::GroupBox>("GroupBox2");
    ui::Label& Label2 = control<ui::Label>("Label2");
    ui::Edit& Edit1 = control<ui::Edit>("Edit1");
    ui::Button& Button4 = control<ui::Button>("Button4");
    ui::BitBtn& Button5 = control<ui::BitBtn>("Button5");
    ui::BitBtn& BitBtn1 = control<ui::BitBtn>("BitBtn1");
    ui::PageControl& PageControl1 = control<ui::PageControl>("PageControl1");
    ui::TabSheet& TabSheet1 = control<ui::TabSheet>("TabSheet1");
    ui::Chart& Chart1 = control<ui::Chart>("Chart1");
    ui::TabSheet& TabSheet2 = control<ui::TabSheet>("TabSheet2");
    ui::Chart& Chart2 = control<ui::Chart>("Chart2");
    ui::Label& Label1 = control<ui::Label>("Label1");
    ui::TabSheet& TabSheet3 = control<ui::TabSheet>("TabSheet3");
    ui::Chart& Chart3 = control<ui::Chart>("Chart3");
    ui::Label& Label4 = control<ui::Label>("Label4");
    ui::Panel& Panel1 = control<ui::Panel>("Panel1");
    ui::GroupBox& GroupBox4 = control<ui::GroupBox>("GroupBox4");
    ui::Label& Label5 = control<ui::Label>("Label5");
    ui::ProgressBar& pb = control<ui::ProgressBar>("pb");
    ui::Timer Timer1{*this, 500};
    ui::Timer Timer2{*this, 20};

    // The direction of the busy animation; false while the bar moves up.
    bool Descending = false;

    void FormCreate();
    void CheckListBox1Click();
    void CheckListBox1MouseEnter();
    void CheckListBox1MouseLeave();
    void Timer1Timer();
    void Timer2Timer();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void BitBtn1Click();
    void Button5Click();

protected:
    TChecklistFrame(Services& sys, AppContext& app, const ChecklistProfile& profile);

    // The product's installation-folder field (QQPath, GameFolder).
    virtual std::string& InstallFolder() = 0;
    // Fills the installation folder when the window opens; by default from the profile's registry value.
    virtual void FindInstallation() { InstallFolder() = ReadRegistryText(sys_, profile_.installation); }
    // The text the Browse dialog shows; by default the profile's prompt.
    virtual std::string BrowsePrompt() { return std::string(profile_.browsePrompt); }
    // A step between the confirmation and the run; false stops the run.
    virtual bool AfterConfirm() { return true; }
    // The folders counted and sized before and after the sweep.
    virtual std::vector<std::string> MeasuredScope() { return {InstallFolder()}; }
    // The folder handed to the sweep.
    virtual std::string SweepFolder() { return InstallFolder(); }
    // Deletes the ticked categories below `folder`. What it skipped
    // as unsafe or could not delete, which the result box tells beside the figures.
    virtual SweepReport Sweep(const std::string& folder) = 0;

    Services& sys_;
    AppContext& app_;
    const ChecklistProfile& profile_;

private:
    bool Validate();
    bool Confirm();
    void Run();
    void Measure(const std::vector<std::string>& scope, std::int32_t& files, std::int64_t& kilobytes,
                 std::string_view label, ui::Color color);
};

}  // namespace sorvex
