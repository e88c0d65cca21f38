#pragma once
// What a checklist window's Go would delete, seen before anything goes: each ticked category with
// its file count and size and a total, and every file with its size and category, in lists that
// sort by a header click. It only shows: nothing is deleted or measured again here.

#include "cleanup/Sweep.h"
#include "ui/Form.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex {

// A ticked category: its checklist index, as the plan numbers its files, and its caption.
struct PreviewCategory {
    int index;
    std::string caption;
};

// A size as the lists show it: kilobytes rounded up, so a file of a few bytes is not "0 KB".
std::string PreviewSizeText(std::uint64_t bytes);

// The line under the category list; `outside` of the files lie outside the folders the result box
// measures, so its figures will not count them.
std::string PreviewTotalText(std::size_t files, std::uint64_t bytes, std::size_t outside);

// How many of the plan's files lie outside every one of `measured` (folders, compared without
// regard to letter case, with or without a trailing backslash).
std::size_t FilesOutside(const SweepPlan& plan, const std::vector<std::string>& measured);

class PreviewWindow : public ui::Form {
public:
    // `measured`: the folders the window's result box counts and sizes.
    PreviewWindow(ui::Application& forms, std::string_view title, const std::vector<PreviewCategory>& categories, const SweepPlan& plan,
                  const std::vector<std::string>& measured);

    ui::Label& introLabel = control<ui::Label>("introLabel");
    ui::ListView& categoryList = control<ui::ListView>("categoryList");
    ui::Label& totalLabel = control<ui::Label>("totalLabel");
    ui::ListView& fileList = control<ui::ListView>("fileList");
    ui::Button& closeButton = control<ui::Button>("closeButton");
};

}  // namespace sorvex
