#include "ui/Controls.h"

#include "ui/ChartLayout.h"

#include <algorithm>

namespace ui {

void Button::setCancel(bool cancel) {
    cancel_ = cancel;
    changed(Aspect::Style);
}

void Label::setWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    changed(Aspect::Style);
}

void Label::setTransparent(bool transparent) {
    transparent_ = transparent;
    changed(Aspect::Style);
}

void Label::setLink(bool link) {
    link_ = link;
    changed(Aspect::Style);
}

void Edit::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    changed(Aspect::Style);
}

void Memo::clear() {
    lines_.clear();
    changed(Aspect::Items);
}

void Memo::add(std::string line) {
    lines_.push_back(std::move(line));
    changed(Aspect::ItemAdded);
}

void Memo::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    changed(Aspect::Style);
}

void Memo::setVerticalScrollBar(bool on) {
    verticalScrollBar_ = on;
    changed(Aspect::Style);
}

void Panel::setBevelLowered(bool lowered) {
    bevelLowered_ = lowered;
    changed(Aspect::Style);
}

void Bevel::setShape(Shape shape) {
    shape_ = shape;
    changed(Aspect::Style);
}

void Shape::setRoundRect(bool roundRect) {
    roundRect_ = roundRect;
    changed(Aspect::Style);
}

void Shape::setBrushColor(Color color) {
    brushColor_ = color;
    changed(Aspect::Coloring);
}

void Image::setIconId(int id) {
    iconId_ = id;
    changed(Aspect::Style);
}

void CheckListBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    hints_.clear();
    checked_.assign(items_.size(), false);
    itemIndex_ = -1;
    changed(Aspect::Items);
}

void CheckListBox::setItemHints(std::vector<std::string> hints) {
    hints_ = std::move(hints);
    changed(Aspect::Accessible);
}

std::string CheckListBox::itemHint(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < hints_.size() ? hints_[static_cast<std::size_t>(index)] : std::string();
}

bool CheckListBox::checked(int index) const {
    return index >= 0 && index < count() && checked_[static_cast<std::size_t>(index)];
}

void CheckListBox::setChecked(int index, bool checked) {
    if (index < 0 || index >= count() || checked_[static_cast<std::size_t>(index)] == checked) return;
    checked_[static_cast<std::size_t>(index)] = checked;
    changed(Aspect::Checks);
}

void CheckListBox::setItemIndex(int index) {
    if (index < -1 || index >= count() || index == itemIndex_) return;
    itemIndex_ = index;
    changed(Aspect::Selection);
}

void CheckListBox::setItemHeight(int height) {
    itemHeight_ = height;
    changed(Aspect::Style);
}

void CheckListBox::userSelect(int index, Input input) {
    if (!usable() || index < 0 || index >= count() || index == itemIndex_) return;
    selectionInput_ = input;
    setItemIndex(index);
    fire(onClick);
}

void CheckListBox::userToggle(int index, Input input) {
    if (!usable() || index < 0 || index >= count()) return;
    userSelect(index, input);
    setChecked(index, !checked(index));
}

void ProgressBar::setRange(int min, int max) {
    min_ = min;
    max_ = max;
    position_ = std::clamp(position_, min_, max_);
    changed(Aspect::Position);
}

void ProgressBar::setPosition(int position) {
    position = std::clamp(position, min_, max_);
    if (position == position_) return;
    position_ = position;
    changed(Aspect::Position);
}

std::vector<TabPage*> TabControl::pages() const {
    std::vector<TabPage*> result;
    for (Control* child : children())
        if (child->kind() == Kind::TabPage) result.push_back(static_cast<TabPage*>(child));
    return result;
}

TabPage* TabControl::activePage() const {
    const auto all = pages();
    return active_ < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(active_)] : nullptr;
}

void TabControl::setActivePage(TabPage& page) {
    const auto all = pages();
    const auto it = std::find(all.begin(), all.end(), &page);
    if (it == all.end()) return;
    const int index = static_cast<int>(it - all.begin());
    if (index == active_) return;
    active_ = index;
    changed(Aspect::ActivePage);
}

void TabControl::userSelectPage(int index) {
    const auto all = pages();
    if (usable() && index >= 0 && index < static_cast<int>(all.size())) setActivePage(*all[static_cast<std::size_t>(index)]);
}

void Chart::setTitle(std::string title) {
    title_ = std::move(title);
    changed(Aspect::Caption);
}

void Chart::clearSeries() {
    bars_.clear();
    changed(Aspect::Bars);
}

void Chart::addBar(double value, std::string label, Color color) {
    bars_.push_back({value, std::move(label), color});
    changed(Aspect::Bars);
}

std::string Chart::summary() const {
    std::string text;
    for (const ChartBar& bar : bars_) {
        if (!text.empty()) text += '\n';
        text += bar.label + ": " + FormatChartValue(bar.value);
    }
    return text;
}

void Chart::setMeasure(std::string what, std::string unit) {
    measured_ = std::move(what);
    unit_ = std::move(unit);
    changed(Aspect::Accessible);
}

std::string Chart::accessibleName() const {
    std::string text = measured_.empty() ? title_ : measured_;
    text += "：";
    if (bars_.empty()) return text + "尚无数据，清理后显示清理前后的对比。";
    for (const ChartBar& bar : bars_) {
        if (&bar != &bars_.front()) text += "，";
        text += bar.label + " " + FormatChartValue(bar.value);
        if (!unit_.empty()) text += " " + unit_;
    }
    return text;
}

void ListView::setColumns(std::vector<ListColumn> columns) {
    columns_ = std::move(columns);
    sortColumn_ = -1;
    changed(Aspect::Columns);
}

void ListView::setRows(std::vector<ListRow> rows) {
    rows_ = std::move(rows);
    sortRows();
    changed(Aspect::Items);
}

void ListView::sortBy(int column, bool descending) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    sortColumn_ = column;
    sortDescending_ = descending;
    sortRows();
    changed(Aspect::Items);
}

void ListView::userClickHeader(int column) {
    if (!usable() || column < 0 || column >= static_cast<int>(columns_.size())) return;
    const bool again = column == sortColumn_;
    sortBy(column, again ? !sortDescending_ : columns_[static_cast<std::size_t>(column)].numeric);
}

std::string ListView::rowDescription(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return {};
    const ListRow& cells = rows_[static_cast<std::size_t>(row)];
    std::string text;
    for (std::size_t column = 1; column < cells.size() && column < columns_.size(); ++column) {
        if (!text.empty()) text += "，";
        text += columns_[column].caption + ": " + cells[column].text;
    }
    return text;
}

// Stable, so rows that compare equal keep the order they were given in.
void ListView::sortRows() {
    if (sortColumn_ < 0) return;
    const auto column = static_cast<std::size_t>(sortColumn_);
    const bool numeric = columns_[column].numeric;
    const auto before = [&](const ListRow& a, const ListRow& b) {
        const ListCell none;
        const ListCell& x = column < a.size() ? a[column] : none;
        const ListCell& y = column < b.size() ? b[column] : none;
        return numeric ? x.key < y.key : x.text < y.text;
    };
    if (sortDescending_) {
        std::stable_sort(rows_.begin(), rows_.end(), [&](const ListRow& a, const ListRow& b) { return before(b, a); });
    } else {
        std::stable_sort(rows_.begin(), rows_.end(), before);
    }
}

}  // namespace ui
