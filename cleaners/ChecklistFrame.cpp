/*
 * Lets the user tick categories of junk files and deletes them, showing file counts and sizes from
 * before and after in three charts. The controls come from a table of layout rows, and a
 * ChecklistProfile supplies the item list, texts and validation rule. Button5Click runs the checks
 * and questions, and Run then measures the folders, sweeps, measures again and reports the
 * difference, leaving its figures in app_.lastRun. Checklist positions double as indexes into
 * profile_.items, so the two must keep the same order and length.
 */
#include "cleaners/ChecklistFrame.h"

#include "cleanup/UShare.h"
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

// A chart fills its page; the page fills the page control's display area.
constexpr ui::Rect kPage{4, 24, 345, 219};
constexpr ui::Rect kChart{0, 0, 345, 219};

// A row names its parent in the third column, and its bounds count from that parent. GroupBox2 and
// GroupBox3 share one rectangle, because the pointer handlers swap them in place. The optional
// note goes in at index 2, which is right only while the group and its checklist remain the first
// two rows.
std::vector<ui::LayoutRow> FrameLayout(const ChecklistProfile& p) {
    std::vector<ui::LayoutRow> rows = {
        {Kind::GroupBox, "GroupBox1", "", {16, 12, 213, 317}, "请选择要删除的文件类型", 0},
        {Kind::CheckListBox, "CheckListBox1", "GroupBox1", {12, 20, 189, p.checklistHeight}, "", 0},
        {Kind::Button, "Button3", "", {16, 340, 65, 25}, "推荐(&G)", 5},
        {Kind::Button, "Button1", "", {90, 340, 65, 25}, "全选(&A)", 6},
        {Kind::Button, "Button2", "", {164, 340, 65, 25}, "全不选(&N)", 7},
        {Kind::Bevel, "Bevel1", "", {237, 12, 6, 353}, ""},
        {Kind::GroupBox, "GroupBox3", "", {247, 12, 353, 102}, "说明", 2},
        {Kind::Label, "Label3", "GroupBox3", {20, 20, 313, 69}, ""},
        {Kind::GroupBox, "GroupBox2", "", {247, 12, 353, 102}, "路径设置", 1},
        {Kind::Label, "Label2", "GroupBox2", {20, 17, 316, 13}, p.pathLabel},
        {Kind::Edit, "Edit1", "GroupBox2", {20, 36, 313, 21}, "", 0},
        {Kind::Button, "Button4", "GroupBox2", {20, 67, 75, 25}, "浏览(&V)", 1},
        {Kind::BitBtn, "Button5", "GroupBox2", {108, 67, 137, 25}, "开始清理(&Go)", 3},
        {Kind::BitBtn, "BitBtn1", "GroupBox2", {258, 67, 75, 25}, "在线帮助(&H)", 2},
        {Kind::PageControl, "PageControl1", "", {247, 120, 353, 247}, "", 4},
        {Kind::TabSheet, "TabSheet1", "PageControl1", kPage, "按数量查看"},
        {Kind::Chart, "Chart1", "TabSheet1", kChart, ""},
        {Kind::TabSheet, "TabSheet2", "PageControl1", kPage, "按体积查看-以KB记算"},
        {Kind::Chart, "Chart2", "TabSheet2", kChart, ""},
        {Kind::Label, "Label1", "Chart2", {281, 80, 48, 13}, "单位：KB"},
        {Kind::TabSheet, "TabSheet3", "PageControl1", kPage, "按体积查看-以MB记算"},
        {Kind::Chart, "Chart3", "TabSheet3", kChart, ""},
        {Kind::Label, "Label4", "Chart3", {281, 80, 50, 13}, "单位：MB"},
        {Kind::Panel, "Panel1", "", {148, 120, 350, 129}, "", 3},
        {Kind::GroupBox, "GroupBox4", "Panel1", {12, 11, 325, 65}, ""},
        {Kind::Label, "Label5", "GroupBox4", {20, 16, 293, 33}, "清理中，请耐心等候。"},
        {Kind::ProgressBar, "pb", "Panel1", {12, 87, 325, 29}, ""},
    };
    // The note sits in the checklist's group, right after the checklist.
    if (!p.note.empty()) rows.insert(rows.begin() + 2, {Kind::Label, "Label6", "GroupBox1", p.noteBounds, p.note});
    return rows;
}

// Keeps the order of the items, so a row number in the checklist is also an index into the
// profile's items.
std::vector<std::string> Captions(std::span<const ChecklistItem> items) {
    std::vector<std::string> captions;
    for (const ChecklistItem& item : items) captions.emplace_back(item.caption);
    return captions;
}

// Leaves the window idle again however the run ends: a failure part-way must not leave Go and
// the checklist disabled or the busy panel covering the charts.
class RunGuard {
public:
    explicit RunGuard(TChecklistFrame& w) : w_(w) {}
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    // Also runs when an exception leaves Run. After a normal run EndBusy has already been called,
    // and calling it again just sets the same two states.
    ~RunGuard() {
        EndBusy(w_);
        w_.Button5.setEnabled(true);
        w_.GroupBox1.setEnabled(true);
    }
    // Static and separate from the destructor so that Run can take the panel down before the
    // result box, while Go and the checklist are still disabled.
    static void EndBusy(TChecklistFrame& w) {
        w.Timer2.setEnabled(false);
        w.Panel1.setVisible(false);
    }

private:
    TChecklistFrame& w_;
};

}  // namespace

// A key that does not open gives an empty string, so callers cannot tell it from a value that
// reads as empty text.
std::string ReadRegistryText(Services& sys, const RegistryText& where) {
    const auto key = sys.openRegistryKey(where.root, where.key);
    return key ? key->readText(where.value) : std::string();
}

// Collects the subfolders of base whose names are numbers of 5 to 10 characters. The name is
// appended to base without a separator, so base must end in a backslash: "C:\Data\" and "12345"
// give "C:\Data\12345\". A folder that cannot be listed gives an empty result, not an error.
std::vector<std::string> AccountFolders(Services& sys, std::string_view base) {
    std::vector<std::string> folders;
    const auto listing = sys.listFolder(base);
    if (!listing) return folders;
    FolderEntry entry;
    while (listing->next(entry)) {
        if (entry.name == "." || entry.name == ".." || !entry.isFolder() || entry.isFolderLink()) continue;
        // The name as listed: trimming "12345 " would name its neighbour "12345".
        if (IsNumeric(entry.name) && entry.name.size() >= 5 && entry.name.size() <= 10)
            folders.push_back(std::string(base) + entry.name + "\\");
    }
    return folders;
}

// Whole drops the remainder, so 1535 KB gives "1". The other form keeps up to two decimals without
// trailing zeros: 1536 KB gives "1.5" and 1024 KB gives "1".
std::string MegabyteText(std::int64_t kilobytes, MegabyteForm form, std::string_view decimalSeparator) {
    if (form == MegabyteForm::Whole) return std::to_string(kilobytes / 1024);
    // Hundredths of a megabyte are kilobytes * 100 / 1024 = kilobytes * 25 / 256, exactly; a half
    // goes toward zero.
    const std::int64_t scaled = kilobytes * 25;
    // For 1000 KB, scaled is 25000, which gives 97 with a rest of 168. Twice 168 exceeds 256, so
    // the result becomes 98 and the text "0.98".
    std::int64_t hundredths = scaled / 256;
    // The remainder of a negative number is negative in C++, so its size is taken before the
    // comparison with one half.
    const std::int64_t rest = std::llabs(scaled % 256);
    // The strict comparison leaves an exact half alone: 128 KB is 12.5 hundredths and prints as
    // "0.12". Negative amounts step down, away from zero.
    if (rest * 2 > 256) hundredths += scaled < 0 ? -1 : 1;
    const std::int64_t whole = std::llabs(hundredths) / 100;
    const std::int64_t fraction = std::llabs(hundredths) % 100;
    // The sign comes from the rounded figure, so -5 KB, which rounds to nothing, prints "0" and
    // not "-0".
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(whole);
    if (fraction != 0) {
        text += decimalSeparator;
        text += static_cast<char>('0' + fraction / 10);
        // The tens digit is written even when it is zero, so 5 hundredths become ".05", while 50
        // hundredths stop at ".5".
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

// The figures are differences between two measurements, so they can be negative if the folders
// grew in the meantime; the minus sign is then printed as it stands.
std::string ResultText(std::int32_t filesDeleted, std::int64_t kilobytesFreed, std::string_view megabytes) {
    std::string text = "一共删除了 " + std::to_string(filesDeleted) + " 个文件。\r\n";
    text += "一共释放了 " + std::to_string(kilobytesFreed) + "KB 大小的空间、\r\n";
    text += "合计释放了 ";
    text += megabytes;
    text += "MB 大小的空间。";
    return text;
}

TChecklistFrame::TChecklistFrame(Services& sys, AppContext& app, const ChecklistProfile& profile)
    : ui::Form("ChecklistFrame", {613, 378}, FrameLayout(profile)), sys_(sys), app_(app), profile_(profile) {
    setShowHints(true);
    setPlacement(ui::Placement::MainFormCenter);
    CheckListBox1.setItems(Captions(profile.items));
    CheckListBox1.setItemHeight(13);
    // Label6 is in the layout only when the profile has a note, so it is looked up by name and may
    // be absent.
    if (auto* note = find("Label6")) static_cast<ui::Label*>(note)->setWordWrap(true);
    Bevel1.setShape(ui::Bevel::Shape::LeftLine);
    Label3.setWordWrap(true);
    // The box only displays the path. Validate reads InstallFolder(), not this text.
    Edit1.setReadOnly(true);
    Edit1.setFont({.color = ui::clBtnShadow});
    Edit1.setHint(std::string(profile.pathHint));
    Button5.setFont({.color = ui::clRed});
    BitBtn1.setFont({.color = ui::clGreen});
    Chart1.setTitle("清理前后文件数量对比柱状图");
    Chart2.setTitle("清理前后文件数量对比柱状图-单位：KB");
    Chart3.setTitle(std::string(profile.chart3Title));
    Panel1.setBevelLowered(true);
    Panel1.setVisible(false);
    Label5.setFont({.name = "楷体_GB2312", .height = -29, .charset = 134});
    // Timer2Timer turns the bar round at these same two ends, so change them together.
    pb.setRange(0, 100);

    CheckListBox1.OnClick = [this] { CheckListBox1Click(); };
    CheckListBox1.OnMouseEnter = [this] { CheckListBox1MouseEnter(); };
    CheckListBox1.OnMouseLeave = [this] { CheckListBox1MouseLeave(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    Timer2.OnTimer = [this] { Timer2Timer(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    Button4.OnClick = [this] { Button4Click(); };
    BitBtn1.OnClick = [this] { BitBtn1Click(); };
    Button5.OnClick = [this] { Button5Click(); };
}

void TChecklistFrame::FormCreate() {
    setAppWindow(true);
    Label3.setCaption("单击要清理的项目，这里会出现一些提示。");
    setCaption(app_.title + std::string(profile_.titleSuffix));
    // Must come before InstallFolder() is read for the edit box on the next line.
    FindInstallation();
    Edit1.setCaption(InstallFolder());
    for (ui::Chart* chart : {&Chart1, &Chart2, &Chart3}) chart->clearSeries();
    if (profile_.recommendAtCreation) Button3Click();
}



// A negative index means that no row is selected; the previous hint then stays.
void TChecklistFrame::CheckListBox1Click() {
    const int index = CheckListBox1.itemIndex();
    if (index >= 0) Label3.setCaption(std::string(profile_.items[static_cast<std::size_t>(index)].hint));
}

// Only starts the timer. The boxes swap on its tick, so a pointer that merely crosses the list
// changes nothing.
void TChecklistFrame::CheckListBox1MouseEnter() { Timer1.setEnabled(true); }

void TChecklistFrame::CheckListBox1MouseLeave() {
    // Stopped first, so that no later tick brings the description back after the pointer has left.
    Timer1.setEnabled(false);
    GroupBox2.setVisible(true);
    GroupBox3.setVisible(false);
}

void TChecklistFrame::Timer1Timer() {
    // Makes the timer fire once for each time the pointer enters.
    Timer1.setEnabled(false);
    GroupBox2.setVisible(false);
    GroupBox3.setVisible(true);
}

// Moves the bar up and down between 0 and 100 as a sign of life; it does not measure progress.
// From 99 going up it reaches 100 and sets Descending, and the next tick takes it back to 99.
void TChecklistFrame::Timer2Timer() {
    sys_.processMessages();
    const int position = pb.position();
    if (!Descending) {
        if (position >= 100) return;
        pb.setPosition(position + 1);
        if (position + 1 == 100) Descending = true;
    } else {
        if (position <= 0) return;
        pb.setPosition(position - 1);
        if (position - 1 == 0) Descending = false;
    }
}

// The warning offers just an OK button, so everything is ticked once it is dismissed.
void TChecklistFrame::Button1Click() {
    if (profile_.warnOnSelectAll) sys_.messageBox(*this, kSelectAllWarning, "提示", MessageButtons::Ok);
    for (int i = 0; i < CheckListBox1.count(); ++i) CheckListBox1.setChecked(i, true);
}

void TChecklistFrame::Button2Click() {
    for (int i = 0; i < CheckListBox1.count(); ++i) CheckListBox1.setChecked(i, false);
}

void TChecklistFrame::Button3Click() {
    for (int i = 0; i < CheckListBox1.count(); ++i)
        CheckListBox1.setChecked(i, profile_.items[static_cast<std::size_t>(i)].recommended);
}

void TChecklistFrame::Button4Click() {
    BrowseForFolder(sys_, sys_, BrowsePrompt(), InstallFolder(), *this);
    // Reloaded whatever happened in the dialog, since its outcome is not looked at here.
    Edit1.setCaption(InstallFolder());
}

void TChecklistFrame::BitBtn1Click() { sys_.shellOpen(*this, settings::HelpAddress); }

// Both suffixes are joined directly to the folder, so they must supply any separator it lacks. On
// failure the user has already been told, and callers need only stop.
bool TChecklistFrame::Validate() {
    const Validation& rule = profile_.validation;
    const std::string& folder = InstallFolder();
    // A relative folder would be resolved against the working folder: it names no installation.
    if (IsAbsolutePath(folder) && sys_.folderExists(folder + std::string(rule.folderSuffix)) &&
        sys_.fileExists(folder + std::string(rule.fileSuffix)))
        return true;
    sys_.messageBox(*this, rule.failureMessage, "提示", MessageButtons::Ok);
    return false;
}

bool TChecklistFrame::Confirm() {
    return sys_.messageBox(*this, kConfirmation, "提示", MessageButtons::YesNo) != MessageAnswer::No;
}

// The profile decides which comes first: the folder check or the question. The || chain stops at
// the first refusal, so nothing later is asked or run. AfterConfirm belongs to the
// ValidateThenConfirm order alone.
void TChecklistFrame::Button5Click() {
    if (profile_.preFlight == PreFlight::ValidateThenConfirm) {
        if (!Validate() || !Confirm() || !AfterConfirm()) return;
    } else {
        if (!Confirm() || !Validate()) return;
    }
    Run();
}

// Overwrites files and kilobytes with the sums over scope and adds one bar to each chart. Two
// folders of 1536 bytes count as 1 + 1 = 2 KB, not 3.
void TChecklistFrame::Measure(const std::vector<std::string>& scope, std::int32_t& files, std::int64_t& kilobytes,
                              std::string_view label, ui::Color color) {
    files = 0;
    kilobytes = 0;
    for (const std::string& folder : scope) {
        const FolderFigures figures = MeasureFolder(sys_, folder);
        files += figures.files;
        kilobytes += figures.bytes / 1024;  // each folder's kilobytes truncated on their own
    }
    Chart1.addBar(files, std::string(label), color);
    Chart2.addBar(static_cast<double>(kilobytes), std::string(label), color);
    // Whole megabytes, whatever form the result text uses: 1535 KB is drawn as 1.
    Chart3.addBar(static_cast<double>(kilobytes / 1024), std::string(label), color);
}

void TChecklistFrame::Run() {
    Button5.setEnabled(false);
    GroupBox1.setEnabled(false);
    RunGuard idleAgain(*this);
    // The last run may have stopped on the way down. With the bar back at 0 and this flag still
    // set, Timer2Timer would return at once and the bar would never move.
    Descending = false;
    const ui::Size outer = outerSize();
    const ui::Rect panel = Panel1.bounds();
    // Centres the panel: an outer width of 620 and a panel width of 350 put its left edge at 135.
    Panel1.setBounds({(outer.width - panel.width) / 2, (outer.height - panel.height) / 2, panel.width, panel.height});
    pb.setPosition(0);
    Panel1.setVisible(true);
    Panel1.bringToFront();
    Timer2.setEnabled(true);

    PageControl1.setActivePage(TabSheet1);
    // Otherwise the bars of an earlier run would stand beside the new pair.
    for (ui::Chart* chart : {&Chart1, &Chart2, &Chart3}) chart->clearSeries();
    // A folder picked during the run is for later runs: this one keeps the folders it started with.
    const std::vector<std::string> scope = MeasuredScope();
    const std::string target = SweepFolder();
    RunTotals& totals = app_.lastRun;
    Measure(scope, totals.filesBefore, totals.kilobytesBefore, kBeforeLabel, kBefore);
    const SweepReport report = Sweep(target);
    Measure(scope, totals.filesAfter, totals.kilobytesAfter, kAfterLabel, kAfter);
    // Done before the message box, so the busy panel does not stay up while the result waits to be
    // read.
    RunGuard::EndBusy(*this);

    const std::string megabytes = MegabyteText(totals.kilobytesBefore - totals.kilobytesAfter, profile_.megabytes, sys_.decimalSeparator());
    std::string text = ResultText(totals.filesBefore - totals.filesAfter, totals.kilobytesBefore - totals.kilobytesAfter, megabytes);
    // A refused folder or a file in use must not look like an empty one.
    if (report.anything()) text += "\r\n" + SweepReportLine(report);
    sys_.messageBox(*this, text, "清理完毕！", MessageButtons::Ok);
}

}  // namespace sorvex
