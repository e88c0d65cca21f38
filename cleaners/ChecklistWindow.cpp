#include "cleaners/ChecklistWindow.h"

#include "cleaners/FormOwner.h"
#include "cleanup/Measure.h"
#include "cleanup/Sweep.h"
#include "cleaners/FolderPicker.h"
#include "sorvex_settings.h"

#include <cstdlib>

namespace sorvex {

namespace {

using ui::Kind;

constexpr ui::Color kBefore = 255;
constexpr ui::Color kAfter = 65280;
constexpr std::string_view kBeforeLabel = "清理前";
constexpr std::string_view kAfterLabel = "清理后";

constexpr std::string_view kSelectAllWarning =
    "建议使用“推荐”设置，如果要清理推荐设置以外的项\r\n目的，那么请务必了解清理掉这些项目后可能会导致的后果。";
constexpr std::string_view kConfirmation =
    "根据垃圾文件数量的不同以及计算机性能差异，清理时间可能需要1-20秒不等，\r\n"
    "清理期间没有任何提示，请耐心等待程序提示清理结果，您是否继续进行清理？";

// A chart fills its page; the page fills the tab control's display area.
constexpr ui::Rect kPage{4, 24, 345, 219};
constexpr ui::Rect kChart{0, 0, 345, 219};

std::vector<ui::LayoutRow> FrameLayout(const ChecklistProfile& p) {
    std::vector<ui::LayoutRow> rows = {
        {Kind::GroupBox, "categoryGroup", "", {16, 12, 213, 317}, "请选择要删除的文件类型", 0},
        {Kind::CheckListBox, "categoryList", "categoryGroup", {12, 20, 189, p.checklistHeight}, "", 0},
        {Kind::Button, "recommendedButton", "", {16, 340, 65, 25}, "推荐(&G)", 5},
        {Kind::Button, "selectAllButton", "", {90, 340, 65, 25}, "全选(&A)", 6},
        {Kind::Button, "selectNoneButton", "", {164, 340, 65, 25}, "全不选(&N)", 7},
        {Kind::Bevel, "divider", "", {237, 12, 6, 353}, ""},
        {Kind::GroupBox, "descriptionBox", "", {247, 12, 353, 102}, "说明", 2},
        {Kind::Label, "descriptionLabel", "descriptionBox", {20, 20, 313, 69}, ""},
        {Kind::GroupBox, "pathBox", "", {247, 12, 353, 102}, "路径设置", 1},
        {Kind::Label, "pathLabel", "pathBox", {20, 17, 316, 13}, p.pathLabel},
        {Kind::Edit, "pathEdit", "pathBox", {20, 36, 313, 21}, "", 0},
        {Kind::Button, "browseButton", "pathBox", {20, 67, 75, 25}, "浏览(&V)", 1},
        // Go and the preview share the room between Browse and the help button, at one size.
        {Kind::OwnerDrawButton, "goButton", "pathBox", {100, 67, 74, 25}, "开始清理(&Go)", 3},
        {Kind::Button, "previewButton", "pathBox", {179, 67, 74, 25}, "预览(&P)", 4},
        {Kind::OwnerDrawButton, "helpButton", "pathBox", {258, 67, 75, 25}, "在线帮助(&H)", 2},
        {Kind::TabControl, "chartPages", "", {247, 120, 353, 247}, "", 4},
        {Kind::TabPage, "countPage", "chartPages", kPage, "按数量查看"},
        {Kind::Chart, "countChart", "countPage", kChart, ""},
        {Kind::TabPage, "kilobytePage", "chartPages", kPage, "按体积查看-以KB记算"},
        {Kind::Chart, "kilobyteChart", "kilobytePage", kChart, ""},
        {Kind::Label, "kilobyteUnitLabel", "kilobyteChart", {281, 80, 48, 13}, "单位：KB"},
        {Kind::TabPage, "megabytePage", "chartPages", kPage, "按体积查看-以MB记算"},
        {Kind::Chart, "megabyteChart", "megabytePage", kChart, ""},
        {Kind::Label, "megabyteUnitLabel", "megabyteChart", {281, 80, 50, 13}, "单位：MB"},
        {Kind::Panel, "busyPanel", "", {148, 120, 350, 129}, "", 3},
        {Kind::GroupBox, "busyFrame", "busyPanel", {12, 11, 325, 65}, ""},
        {Kind::Label, "busyLabel", "busyFrame", {20, 16, 293, 33}, "清理中，请耐心等候。"},
        {Kind::ProgressBar, "progressBar", "busyPanel", {12, 87, 325, 29}, ""},
    };
    // The note sits in the checklist's group, right after the checklist.
    if (!p.note.empty()) rows.insert(rows.begin() + 2, {Kind::Label, "noteLabel", "categoryGroup", p.noteBounds, p.note});
    return rows;
}

std::vector<std::string> Captions(std::span<const CategoryText> categories) {
    std::vector<std::string> captions;
    for (const CategoryText& category : categories) captions.emplace_back(category.caption);
    return captions;
}

std::vector<std::string> Hints(std::span<const CategoryText> categories) {
    std::vector<std::string> hints;
    for (const CategoryText& category : categories) hints.emplace_back(category.hint);
    return hints;
}

// Go, the preview and the checklist are disabled while a walk over the ticked categories runs, and
// enabled again however it ends: a failure part-way must not leave them disabled.
class WalkGuard {
public:
    // Disables the controls on construction, so a guard needs no further call and its scope is
    // exactly the time they are off.
    explicit WalkGuard(ChecklistWindow& w) : w_(w) { enable(false); }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;
    ~WalkGuard() { enable(true); }

protected:
    // Open to RunGuard, whose destructor needs the window to hide the busy panel.
    ChecklistWindow& w_;

private:
    void enable(bool on) {
        w_.goButton.setEnabled(on);
        w_.previewButton.setEnabled(on);
        w_.categoryGroup.setEnabled(on);
    }
};

// A run also must not leave the busy panel covering the charts.
class RunGuard : public WalkGuard {
public:
    using WalkGuard::WalkGuard;
    // The base destructor runs after this body, so the panel is gone before Go, the preview and
    // the checklist are enabled again.
    ~RunGuard() { EndBusy(w_); }
    // Callable without ending the guard: run uses it to clear the panel while the controls stay
    // disabled. A second call from the destructor does no harm, as it sets the same states.
    static void EndBusy(ChecklistWindow& w) {
        w.animationTimer.setEnabled(false);
        w.busyPanel.setVisible(false);
    }
};

}  // namespace

// Whole truncates toward zero, so -1535 KB gives "-1". Otherwise the amount is rounded to
// hundredths in integer arithmetic, and the caller's separator is written only if a fraction
// remains.
std::string MegabyteText(std::int64_t kilobytes, MegabyteForm form, std::string_view decimalSeparator) {
    if (form == MegabyteForm::Whole) return std::to_string(kilobytes / 1024);
    // Hundredths of a megabyte are kilobytes * 100 / 1024 = kilobytes * 25 / 256, exactly; a half
    // goes toward zero.
    const std::int64_t scaled = kilobytes * 25;
    // Take 51 KB: scaled is 1275, which gives 4 with a rest of 251. Twice 251 is above 256, so 4
    // becomes 5 and the text is "0.05".
    std::int64_t hundredths = scaled / 256;
    const std::int64_t rest = std::llabs(scaled % 256);
    // Division has already cut toward zero, so a negative amount is rounded by going one lower:
    // -1000 KB moves from -97 to -98.
    if (rest * 2 > 256) hundredths += scaled < 0 ? -1 : 1;
    const std::int64_t whole = std::llabs(hundredths) / 100;
    const std::int64_t fraction = std::llabs(hundredths) % 100;
    // Decided after rounding, so a small negative amount that rounds to zero carries no minus
    // sign.
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(whole);
    if (fraction != 0) {
        text += decimalSeparator;
        text += static_cast<char>('0' + fraction / 10);
        // A zero in the last place is left out, so 1536 KB reads "1.5" and not "1.50".
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

// The caller passes megabytes as finished text, because its form and decimal separator depend on
// the profile and the system. The other two figures may be negative when files were added between
// the measurements.
std::string ResultText(std::int32_t filesDeleted, std::int64_t kilobytesFreed, std::string_view megabytes) {
    std::string text = "一共删除了 " + std::to_string(filesDeleted) + " 个文件。\r\n";
    text += "一共释放了 " + std::to_string(kilobytesFreed) + "KB 大小的空间、\r\n";
    text += "合计释放了 ";
    text += megabytes;
    text += "MB 大小的空间。";
    return text;
}

ChecklistWindow::ChecklistWindow(Services& sys, AppContext& app, const InstalledProduct& product,
                                 const ChecklistProfile& profile)
    : ui::Form(FormsOf(app), "ChecklistWindow", {613, 378}, FrameLayout(profile)), sys_(sys), app_(app), product_(product),
      profile_(profile) {
    setShowHints(true);
    setPlacement(ui::Placement::MainFormCenter);
    categoryList.setItems(Captions(product.categories));
    categoryList.setItemHints(Hints(product.categories));
    categoryList.setItemHeight(13);
    // A screen reader names each control by what a sighted user reads beside it.
    categoryList.setAccessibleName(categoryGroup.caption());
    pathEdit.setAccessibleName(pathLabel.caption());
    chartPages.setAccessibleName("清理前后对比图表");
    if (auto* note = find("noteLabel")) static_cast<ui::Label*>(note)->setWordWrap(true);
    divider.setShape(ui::Bevel::Shape::LeftLine);
    descriptionLabel.setWordWrap(true);
    pathEdit.setReadOnly(true);
    pathEdit.setFont({.color = ui::kButtonShadow});
    pathEdit.setHint(std::string(profile.pathHint));
    goButton.setFont({.color = ui::kRed});
    helpButton.setFont({.color = ui::kGreen});
    countChart.setTitle("清理前后文件数量对比柱状图");
    kilobyteChart.setTitle("清理前后文件数量对比柱状图-单位：KB");
    megabyteChart.setTitle(std::string(profile.megabyteChartTitle));
    countChart.setMeasure("文件数量", "个");
    kilobyteChart.setMeasure("占用空间", "KB");
    megabyteChart.setMeasure("占用空间", "MB");
    busyPanel.setBevelLowered(true);
    busyPanel.setVisible(false);
    busyLabel.setFont({.name = "楷体_GB2312", .height = -29, .charset = 134});
    progressBar.setRange(0, 100);

    categoryList.onClick = [this] { onCategorySelected(); };
    categoryList.onMouseEnter = [this] { onCategoryListPointerEntered(); };
    categoryList.onMouseLeave = [this] { onCategoryListPointerLeft(); };
    categoryList.onFocusEnter = [this] { onCategoryListFocusEntered(); };
    categoryList.onFocusLeave = [this] { onCategoryListFocusLeft(); };
    descriptionTimer.onTimer = [this] { onDescriptionTimerTicked(); };
    animationTimer.onTimer = [this] { onAnimationTimerTicked(); };
    selectAllButton.onClick = [this] { onSelectAllClicked(); };
    selectNoneButton.onClick = [this] { onSelectNoneClicked(); };
    recommendedButton.onClick = [this] { onRecommendedClicked(); };
    browseButton.onClick = [this] { onBrowseClicked(); };
    helpButton.onClick = [this] { onHelpClicked(); };
    goButton.onClick = [this] { onGoClicked(); };
    previewButton.onClick = [this] { onPreviewClicked(); };
}

// The order matters: findInstallation comes before the path is shown. The recommended ticks go
// through the button's own handler, so the starting state and a later click give the same
// selection.
void ChecklistWindow::onCreated() {
    setAppWindow(true);
    descriptionLabel.setCaption("单击要清理的项目，这里会出现一些提示。");
    setCaption(app_.title + std::string(profile_.titleSuffix));
    findInstallation();
    pathEdit.setCaption(installFolder());
    for (ui::Chart* chart : {&countChart, &kilobyteChart, &megabyteChart}) chart->clearSeries();
    if (profile_.recommendAtCreation) onRecommendedClicked();
}



void ChecklistWindow::onCategorySelected() {
    const int index = categoryList.itemIndex();
    if (index >= 0) descriptionLabel.setCaption(std::string(product_.categories[static_cast<std::size_t>(index)].hint));
    // Moving through the list by keys shows the hints as resting the pointer on it does.
    if (categoryList.selectionInput() == ui::Input::Keyboard) descriptionTimer.setEnabled(true);
}

// The description appears on the timer's tick and not on entry, which avoids flicker when the
// pointer just passes over.
void ChecklistWindow::onCategoryListPointerEntered() { descriptionTimer.setEnabled(true); }

void ChecklistWindow::onCategoryListFocusEntered() {
    if (focusInput() == ui::Input::Keyboard) descriptionTimer.setEnabled(true);
}

// The keys leave the list as the pointer does; while the pointer rests on it, its own rule holds.
void ChecklistWindow::onCategoryListFocusLeft() {
    if (!categoryList.pointerInside()) onCategoryListPointerLeft();
}

void ChecklistWindow::onCategoryListPointerLeft() {
    // A tick still pending would otherwise hide the path box again after the pointer has gone.
    descriptionTimer.setEnabled(false);
    pathBox.setVisible(true);
    descriptionBox.setVisible(false);
}

void ChecklistWindow::onDescriptionTimerTicked() {
    // One tick is enough; the timer is started again when the pointer next enters the list.
    descriptionTimer.setEnabled(false);
    pathBox.setVisible(false);
    descriptionBox.setVisible(true);
}

void ChecklistWindow::onAnimationTimerTicked() {
    const int position = progressBar.position();
    if (!barDescending) {
        if (position >= 100) return;
        progressBar.setPosition(position + 1);
        if (position + 1 == 100) barDescending = true;
    } else {
        if (position <= 0) return;
        progressBar.setPosition(position - 1);
        if (position - 1 == 0) barDescending = false;
    }
}

// The warning is information only and cannot stop the selection.
void ChecklistWindow::onSelectAllClicked() {
    if (profile_.warnOnSelectAll) sys_.messageBox(OwnerOf(*this), kSelectAllWarning, "提示", MessageButtons::Ok);
    for (int i = 0; i < categoryList.count(); ++i) categoryList.setChecked(i, true);
}

void ChecklistWindow::onSelectNoneClicked() {
    for (int i = 0; i < categoryList.count(); ++i) categoryList.setChecked(i, false);
}

void ChecklistWindow::onRecommendedClicked() {
    for (int i = 0; i < categoryList.count(); ++i)
        categoryList.setChecked(i, product_.categories[static_cast<std::size_t>(i)].recommended);
}

void ChecklistWindow::onBrowseClicked() {
    BrowseForFolder(sys_, sys_, browsePrompt(), installFolder_, OwnerOf(*this));
    // Read again after the dialog without checking how it ended; an unchanged folder just shows
    // the same text.
    pathEdit.setCaption(installFolder());
}

void ChecklistWindow::onHelpClicked() { sys_.shellOpen(OwnerOf(*this), settings::HelpAddress); }

bool ChecklistWindow::hasValidInstallation() { return HoldsInstallation(sys_, product_, installFolder()); }

bool ChecklistWindow::validate() {
    if (hasValidInstallation()) return true;
    sys_.messageBox(OwnerOf(*this), product_.validation.failureMessage, "提示", MessageButtons::Ok);
    return false;
}

bool ChecklistWindow::confirm() {
    return sys_.messageBox(OwnerOf(*this), kConfirmation, "提示", MessageButtons::YesNo) != MessageAnswer::No;
}

bool ChecklistWindow::productClosed() { return AskUntilClosed(sys_, OwnerOf(*this), installFolder(), product_.program); }

std::optional<RunTotals> ChecklistWindow::go() {
    if (profile_.preFlight == PreFlight::ValidateThenConfirm) {
        if (!validate() || !confirm() || !prepareRun()) return std::nullopt;
    } else {
        if (!confirm() || !validate()) return std::nullopt;
    }
    // Asked once the run is decided on and before anything is measured: the window stays idle
    // while the question is open, and a Cancel leaves it as it was.
    if (!productClosed()) return std::nullopt;
    // Go is disabled during the run and the focus moves on; the user goes on from where they were.
    ui::Control* focusBefore = focused();
    const RunTotals totals = run();
    if (focusBefore) focusBefore->setFocus();
    return totals;
}

std::vector<PreviewCategory> ChecklistWindow::tickedCategories() const {
    std::vector<PreviewCategory> ticked;
    for (int i = 0; i < categoryList.count(); ++i)
        if (categoryList.checked(i)) ticked.push_back({i, std::string(product_.categories[static_cast<std::size_t>(i)].caption)});
    return ticked;
}

// Gives no plan if the folder fails validation or prepareRun refuses. The user is not asked to
// confirm here, as the SweepRun is in Planning mode.
std::optional<SweepPlan> ChecklistWindow::planTicked() {
    if (!validate() || !prepareRun()) return std::nullopt;
    // The ticks of this moment: the selection buttons stay usable while the walk pumps, and the
    // list must show the categories it was planned for.
    std::vector<bool> ticks;
    for (int i = 0; i < categoryList.count(); ++i) ticks.push_back(categoryList.checked(i));
    SweepRun planning(sys_, SweepRun::Mode::Planning);
    // The lookup uses at(), so a category number beyond the checklist throws instead of reading
    // past the copied ticks.
    sweep(planning, sweepFolder(), [&ticks](int category) { return ticks.at(static_cast<std::size_t>(category)); });
    return planning.plan();
}

void ChecklistWindow::onPreviewClicked() {
    const std::vector<PreviewCategory> categories = tickedCategories();
    std::optional<SweepPlan> plan;
    {
        const WalkGuard walking(*this);
        plan = planTicked();
    }
    if (!plan) return;
    PreviewWindow preview(application(), caption() + "——清理预览", categories, *plan, measuredScope());
    preview.showModal();
}

// Starts from zero on each call, so figures left from an earlier run do not add up. The division
// is made folder by folder: two folders of 1000 bytes count as 0 KB. The bars are added in call
// order, before and then after.
void ChecklistWindow::measure(const std::vector<std::string>& scope, std::int32_t& files, std::int64_t& kilobytes,
                              std::string_view label, ui::Color color) {
    files = 0;
    kilobytes = 0;
    for (const std::string& folder : scope) {
        const FolderFigures figures = MeasureFolder(sys_, folder);
        files += figures.files;
        kilobytes += figures.bytes / 1024;  // each folder's kilobytes truncated on their own
    }
    countChart.addBar(files, std::string(label), color);
    kilobyteChart.addBar(static_cast<double>(kilobytes), std::string(label), color);
    // Drawn in whole megabytes, so a total below 1024 KB shows as zero on this chart even when the
    // result text gives a fraction.
    megabyteChart.addBar(static_cast<double>(kilobytes / 1024), std::string(label), color);
}

RunTotals ChecklistWindow::run() {
    RunGuard idleAgain(*this);
    barDescending = false;
    const ui::Size outer = outerSize();
    const ui::Rect panel = busyPanel.bounds();
    busyPanel.setBounds({(outer.width - panel.width) / 2, (outer.height - panel.height) / 2, panel.width, panel.height});
    progressBar.setPosition(0);
    busyPanel.setVisible(true);
    busyPanel.bringToFront();
    animationTimer.setEnabled(true);

    chartPages.setActivePage(countPage);
    for (ui::Chart* chart : {&countChart, &kilobyteChart, &megabyteChart}) chart->clearSeries();
    // A folder picked during the run is for later runs: this one keeps the folders it started with.
    const std::vector<std::string> scope = measuredScope();
    const std::string target = sweepFolder();
    RunTotals totals;
    measure(scope, totals.filesBefore, totals.kilobytesBefore, kBeforeLabel, kBefore);
    SweepRun sweeping(sys_, SweepRun::Mode::Deleting, SweepRun::Record::Totals);
    sweep(sweeping, target, [this](int category) { return categoryList.checked(category); });
    const SweepReport& report = sweeping.report();
    measure(scope, totals.filesAfter, totals.kilobytesAfter, kAfterLabel, kAfter);
    RunGuard::EndBusy(*this);

    const std::string megabytes = MegabyteText(totals.kilobytesBefore - totals.kilobytesAfter, profile_.megabytes, sys_.decimalSeparator());
    std::string text = ResultText(totals.filesBefore - totals.filesAfter, totals.kilobytesBefore - totals.kilobytesAfter, megabytes);
    // A refused folder or a file in use must not look like an empty one.
    if (report.anything()) text += "\r\n" + SweepReportLine(report);
    sys_.messageBox(OwnerOf(*this), text, "清理完毕！", MessageButtons::Ok);
    return totals;
}

}  // namespace sorvex
