#pragma once
// The window the three checklist cleaners share: checklist, path box, description box, busy panel,
// before/after charts and the result message. It is a view over a product (products/): the
// product gives the categories, where it is installed, the check of that folder, its program and
// its sweep; the window's profile gives only how it looks and asks. Nothing of the frame is
// written per product.

#include "cleaners/AppContext.h"
#include "cleaners/PreviewWindow.h"
#include "cleaners/RunningProductPrompt.h"
#include "cleanup/Sweep.h"
#include "platform/Services.h"
#include "products/Product.h"
#include "ui/Form.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex {

enum class PreFlight { ValidateThenConfirm, ConfirmThenValidate };
enum class MegabyteForm { Hundredths, Whole };

struct ChecklistProfile {
    std::string_view titleSuffix;
    bool recommendAtCreation;
    bool warnOnSelectAll;
    std::string_view browsePrompt;
    PreFlight preFlight;
    MegabyteForm megabytes;
    // Layout texts.
    std::string_view pathLabel;
    std::string_view pathHint;
    int checklistHeight;
    std::string_view note;  // empty: the window has no note label
    ui::Rect noteBounds;
    std::string_view megabyteChartTitle;
};

// The megabyte figure of the result message for a kilobyte difference.
std::string MegabyteText(std::int64_t kilobytes, MegabyteForm form, std::string_view decimalSeparator);

// The result message's three lines.
std::string ResultText(std::int32_t filesDeleted, std::int64_t kilobytesFreed, std::string_view megabytes);

// A Go run's totals over its measured folders.
struct RunTotals {
    std::int32_t filesBefore = 0;
    std::int32_t filesAfter = 0;
    std::int64_t kilobytesBefore = 0;
    std::int64_t kilobytesAfter = 0;
};

class ChecklistWindow : public ui::Form {
public:
    ui::GroupBox& categoryGroup = control<ui::GroupBox>("categoryGroup");
    ui::CheckListBox& categoryList = control<ui::CheckListBox>("categoryList");
    ui::Button& recommendedButton = control<ui::Button>("recommendedButton");
    ui::Button& selectAllButton = control<ui::Button>("selectAllButton");
    ui::Button& selectNoneButton = control<ui::Button>("selectNoneButton");
    ui::Bevel& divider = control<ui::Bevel>("divider");
    ui::GroupBox& descriptionBox = control<ui::GroupBox>("descriptionBox");
    ui::Label& descriptionLabel = control<ui::Label>("descriptionLabel");
    ui::GroupBox& pathBox = control<ui::GroupBox>("pathBox");
    ui::Label& pathLabel = control<ui::Label>("pathLabel");
    ui::Edit& pathEdit = control<ui::Edit>("pathEdit");
    ui::Button& browseButton = control<ui::Button>("browseButton");
    ui::OwnerDrawButton& goButton = control<ui::OwnerDrawButton>("goButton");
    ui::Button& previewButton = control<ui::Button>("previewButton");
    ui::OwnerDrawButton& helpButton = control<ui::OwnerDrawButton>("helpButton");
    ui::TabControl& chartPages = control<ui::TabControl>("chartPages");
    ui::TabPage& countPage = control<ui::TabPage>("countPage");
    ui::Chart& countChart = control<ui::Chart>("countChart");
    ui::TabPage& kilobytePage = control<ui::TabPage>("kilobytePage");
    ui::Chart& kilobyteChart = control<ui::Chart>("kilobyteChart");
    ui::Label& kilobyteUnitLabel = control<ui::Label>("kilobyteUnitLabel");
    ui::TabPage& megabytePage = control<ui::TabPage>("megabytePage");
    ui::Chart& megabyteChart = control<ui::Chart>("megabyteChart");
    ui::Label& megabyteUnitLabel = control<ui::Label>("megabyteUnitLabel");
    ui::Panel& busyPanel = control<ui::Panel>("busyPanel");
    ui::GroupBox& busyFrame = control<ui::GroupBox>("busyFrame");
    ui::Label& busyLabel = control<ui::Label>("busyLabel");
    ui::ProgressBar& progressBar = control<ui::ProgressBar>("progressBar");
    ui::Timer descriptionTimer{*this, 500};
    ui::Timer animationTimer{*this, 20};

    // The direction of the busy animation; false while the bar moves up.
    bool barDescending = false;

    void onCreated() override;
    void onCategorySelected();
    void onCategoryListPointerEntered();
    void onCategoryListPointerLeft();
    void onCategoryListFocusEntered();
    void onCategoryListFocusLeft();
    void onDescriptionTimerTicked();
    void onAnimationTimerTicked();
    void onSelectAllClicked();
    void onSelectNoneClicked();
    void onRecommendedClicked();
    void onBrowseClicked();
    void onHelpClicked();
    void onGoClicked() { go(); }
    void onPreviewClicked();

    // The installation folder, as the registry or Browse gave it; every window finds it afresh
    // when it opens.
    const std::string& installFolder() const { return installFolder_; }
    const InstalledProduct& product() const { return product_; }
    // Whether the installation folder holds the product's program, as Go checks before a run.
    bool hasValidInstallation();

    // What Go does: the checks, the confirmation, the question while the product runs, then the
    // run. Its totals, or nothing when it stopped before a run.
    std::optional<RunTotals> go();
    // What Go would delete with the ticks as they stand, found without deleting anything; nothing
    // when the installation folder fails the checks Go makes, whose message has then been shown.
    std::optional<SweepPlan> planTicked();
    // The ticked categories, in checklist order.
    std::vector<PreviewCategory> tickedCategories() const;

protected:
    ChecklistWindow(Services& sys, AppContext& app, const InstalledProduct& product, const ChecklistProfile& profile);

    // Fills the installation folder when the window opens; by default where the product's
    // registry value says.
    virtual void findInstallation() { installFolder_ = LocateInstallation(sys_, product_).path; }
    // The text the Browse dialog shows; by default the profile's prompt.
    virtual std::string browsePrompt() { return std::string(profile_.browsePrompt); }
    // A step once the checks (and for Go the confirmation) have passed, before a run or a
    // preview; false stops it.
    virtual bool prepareRun() { return true; }
    // The folders counted and sized before and after the sweep.
    virtual std::vector<std::string> measuredScope() { return {installFolder()}; }
    // The folder handed to the sweep.
    virtual std::string sweepFolder() { return installFolder(); }
    // Hands the categories `ticked` names below `folder` to the run, asking for each tick when the
    // run reaches its category: a planning run lists what would go, a deleting run deletes it.
    virtual void sweep(SweepRun& run, const std::string& folder, const IsTicked& ticked) = 0;

    Services& sys_;
    AppContext& app_;
    const InstalledProduct& product_;
    const ChecklistProfile& profile_;
    std::string installFolder_;

private:
    bool validate();
    bool confirm();
    bool productClosed();
    RunTotals run();
    void measure(const std::vector<std::string>& scope, std::int32_t& files, std::int64_t& kilobytes,
                 std::string_view label, ui::Color color);
};

}  // namespace sorvex
