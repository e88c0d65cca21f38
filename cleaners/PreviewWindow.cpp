#include "cleaners/PreviewWindow.h"

#include "base/PathText.h"

#include <algorithm>
#include <map>

namespace sorvex {

namespace {

using ui::Kind;

constexpr ui::LayoutRow kLayout[] = {
    {Kind::Label, "introLabel", "", {12, 12, 536, 13}, "按现在勾选的项目，清理时将删除以下文件（预览时不会删除任何文件）："},
    {Kind::ListView, "categoryList", "", {12, 32, 536, 112}, "", 0},
    {Kind::Label, "totalLabel", "", {12, 152, 536, 13}, ""},
    {Kind::ListView, "fileList", "", {12, 172, 536, 200}, "", 1},
    {Kind::Button, "closeButton", "", {473, 382, 75, 25}, "关闭(&C)", 2},
};

// Carries the exact byte count beside the rounded text, so 1 byte and 1024 bytes stay distinct
// though both read "1 KB".
ui::ListCell SizeCell(std::uint64_t bytes) { return {PreviewSizeText(bytes), static_cast<std::int64_t>(bytes)}; }

ui::ListCell CountCell(std::size_t files) { return {std::to_string(files), static_cast<std::int64_t>(files)}; }

}  // namespace

// Rounds up, so a file that is not empty never shows as 0 KB: 1025 bytes give "2 KB".
std::string PreviewSizeText(std::uint64_t bytes) { return std::to_string(bytes / 1024 + (bytes % 1024 != 0)) + " KB"; }

std::string PreviewTotalText(std::size_t files, std::uint64_t bytes, std::size_t outside) {
    if (files == 0) return "没有要删除的文件";
    std::string text = "合计：将删除 " + std::to_string(files) + " 个文件，共 " + PreviewSizeText(bytes) + "。";
    if (outside > 0)
        text += "其中 " + std::to_string(outside) + " 个文件不在清理结果统计的文件夹内，不计入清理结果。";
    return text;
}

std::size_t FilesOutside(const SweepPlan& plan, const std::vector<std::string>& measured) {
    std::vector<std::string> folders;
    for (const std::string& folder : measured)
        if (!folder.empty()) folders.push_back(FoldCase(WithoutLongPathPrefix(AddPathSlash(folder))));
    return static_cast<std::size_t>(std::count_if(plan.files.begin(), plan.files.end(), [&](const PlannedFile& file) {
        const std::string path = FoldCase(file.path);
        return std::none_of(folders.begin(), folders.end(), [&](const std::string& f) { return path.starts_with(f); });
    }));
}

PreviewWindow::PreviewWindow(ui::Application& forms, std::string_view title, const std::vector<PreviewCategory>& categories,
                             const SweepPlan& plan, const std::vector<std::string>& measured)
    : ui::Form(forms, "PreviewWindow", {560, 419}, kLayout) {
    setCaption(std::string(title));
    setPlacement(ui::Placement::MainFormCenter);
    closeButton.setCancel(true);
    closeButton.onClick = [this] { close(); };

    struct Totals {
        std::size_t files = 0;
        std::uint64_t bytes = 0;
    };
    std::map<int, Totals> byCategory;
    std::map<int, std::string> captions;
    for (const PreviewCategory& category : categories) captions[category.index] = category.caption;
    Totals total;
    std::vector<ui::ListRow> files;
    files.reserve(plan.files.size());
    for (const PlannedFile& file : plan.files) {
        Totals& own = byCategory[file.category];
        ++own.files;
        own.bytes += file.bytes;
        ++total.files;
        total.bytes += file.bytes;
        files.push_back({{file.path}, SizeCell(file.bytes), {captions[file.category], file.category}});
    }
    std::vector<ui::ListRow> rows;
    for (const PreviewCategory& category : categories) {
        const Totals& own = byCategory[category.index];
        rows.push_back({{category.caption, category.index}, CountCell(own.files), SizeCell(own.bytes)});
    }

    // Both lists fit their columns beside a vertical scroll bar.
    categoryList.setColumns({{"类别", 290, false}, {"文件数", 100, true}, {"大小", 110, true}});
    categoryList.setRows(std::move(rows));
    totalLabel.setCaption(PreviewTotalText(total.files, total.bytes, FilesOutside(plan, measured)));
    fileList.setColumns({{"文件", 300, false, true}, {"大小", 80, true}, {"类别", 130, false}});
    categoryList.setAccessibleName("将清理的类别");
    fileList.setAccessibleName("将删除的文件");
    fileList.setRows(std::move(files));
}

}  // namespace sorvex
