#pragma once
// The control kinds the windows use. Programmatic changes never raise events (as in Win32:
// LB_SETCURSEL sends no LBN_SELCHANGE, WM_SETTEXT no change notification); the user* calls are
// what a person does and raise the events a person's action raises.

#include "ui/Control.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class Button : public Control {
public:
    explicit Button(std::string name, Kind kind = Kind::Button) : Control(kind, std::move(name)) {}
    // The window's cancel button: Escape presses it.
    bool cancel() const { return cancel_; }
    void setCancel(bool cancel);

private:
    bool cancel_ = false;
};

// A push button we paint ourselves (BS_OWNERDRAW), for a caption in a colour of its own.
class OwnerDrawButton : public Button {
public:
    explicit OwnerDrawButton(std::string name) : Button(std::move(name), Kind::OwnerDrawButton) {}
};

class Label : public Control {
public:
    explicit Label(std::string name) : Control(Kind::Label, std::move(name)) {}
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wordWrap);
    bool transparent() const { return transparent_; }
    void setTransparent(bool transparent);
    // A link: Tab stops at it (its layout row gives it a tab position), Enter or Space clicks it,
    // and a screen reader is told it is a link.
    bool link() const { return link_; }
    void setLink(bool link);

private:
    bool wordWrap_ = false;
    bool transparent_ = false;
    bool link_ = false;
};

// The caption is the edit's text.
class Edit : public Control {
public:
    explicit Edit(std::string name) : Control(Kind::Edit, std::move(name)) {}
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

private:
    bool readOnly_ = false;
};

class Memo : public Control {
public:
    explicit Memo(std::string name) : Control(Kind::Memo, std::move(name)) {}
    const std::vector<std::string>& lines() const { return lines_; }
    void clear();
    void add(std::string line);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);
    bool verticalScrollBar() const { return verticalScrollBar_; }
    void setVerticalScrollBar(bool on);

private:
    std::vector<std::string> lines_;
    bool readOnly_ = false;
    bool verticalScrollBar_ = false;
};

class GroupBox : public Control {
public:
    explicit GroupBox(std::string name) : Control(Kind::GroupBox, std::move(name)) {}
};

class Panel : public Control {
public:
    explicit Panel(std::string name) : Control(Kind::Panel, std::move(name)) {}
    bool bevelLowered() const { return bevelLowered_; }
    void setBevelLowered(bool lowered);

private:
    bool bevelLowered_ = false;
};

class Bevel : public Control {
public:
    enum class Shape { TopLine, LeftLine };
    explicit Bevel(std::string name) : Control(Kind::Bevel, std::move(name)) {}
    Shape shape() const { return shape_; }
    void setShape(Shape shape);

private:
    Shape shape_ = Shape::TopLine;
};

class Shape : public Control {
public:
    explicit Shape(std::string name) : Control(Kind::Shape, std::move(name)) {}
    bool roundRect() const { return roundRect_; }
    void setRoundRect(bool roundRect);
    Color brushColor() const { return brushColor_; }
    void setBrushColor(Color color);

private:
    bool roundRect_ = false;
    Color brushColor_ = 0xFFFFFF;
};

// Shows an icon resource of the program, stretched to the control's box.
class Image : public Control {
public:
    explicit Image(std::string name) : Control(Kind::Image, std::move(name)) {}
    int iconId() const { return iconId_; }
    void setIconId(int id);

private:
    int iconId_ = 0;
};

class CheckListBox : public Control {
public:
    explicit CheckListBox(std::string name) : Control(Kind::CheckListBox, std::move(name)) {}
    const std::vector<std::string>& items() const { return items_; }
    // Unhinted items; a hint is what a screen reader reads as the item's description.
    void setItems(std::vector<std::string> items);
    void setItemHints(std::vector<std::string> hints);
    // Empty for an item without a hint.
    std::string itemHint(int index) const;
    int count() const { return static_cast<int>(items_.size()); }
    bool checked(int index) const;
    void setChecked(int index, bool checked);
    // -1 when no item is selected.
    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int index);
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height);

    // The user selects an item: onClick when the selection changed.
    void userSelect(int index, Input input = Input::Pointer);
    // What the selection last moved with.
    Input selectionInput() const { return selectionInput_; }
    // The user ticks or unticks an item (a click on its tick box, Space): the item is selected too.
    void userToggle(int index, Input input = Input::Pointer);

private:
    std::vector<std::string> items_;
    std::vector<std::string> hints_;
    Input selectionInput_ = Input::Pointer;
    std::vector<bool> checked_;
    int itemIndex_ = -1;
    int itemHeight_ = 13;
};

class ProgressBar : public Control {
public:
    explicit ProgressBar(std::string name) : Control(Kind::ProgressBar, std::move(name)) {}
    int min() const { return min_; }
    int max() const { return max_; }
    void setRange(int min, int max);
    int position() const { return position_; }
    // Clamped to the range, as the common control does.
    void setPosition(int position);

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

class TabPage : public Control {
public:
    explicit TabPage(std::string name) : Control(Kind::TabPage, std::move(name)) {}
};

// Its pages are its TabPage children, in order.
class TabControl : public Control {
public:
    explicit TabControl(std::string name) : Control(Kind::TabControl, std::move(name)) {}
    std::vector<TabPage*> pages() const;
    TabPage* activePage() const;
    void setActivePage(TabPage& page);
    // The user clicks a tab.
    void userSelectPage(int index);

private:
    int active_ = 0;
};

struct ChartBar {
    double value = 0;
    std::string label;
    Color color = 0;
    friend bool operator==(const ChartBar&, const ChartBar&) = default;
};

// A two-dimensional bar chart with one series.
class Chart : public Control {
public:
    explicit Chart(std::string name) : Control(Kind::Chart, std::move(name)) {}
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::vector<ChartBar>& bars() const { return bars_; }
    void clearSeries();
    void addBar(double value, std::string label, Color color);
    // One line per bar, "清理前: 123", for automation.
    std::string summary() const;
    // What the bars measure and their unit, for the name a screen reader reads.
    void setMeasure(std::string what, std::string unit);
    // "文件数量：清理前 1157 个，清理后 559 个"; before the first bar, that there is nothing yet.
    std::string accessibleName() const override;

private:
    std::string title_;
    std::string measured_;
    std::string unit_;
    std::vector<ChartBar> bars_;
};

// A report list: rows of cells under column headers. A click on a header sorts the rows by that
// column; again on the same header, the other way round. A numeric column sorts by its cells' keys
// and starts with the largest, a text column by the texts and starts with the first.
struct ListColumn {
    std::string caption;
    int width = 0;  // pixels at 96 dpi
    bool numeric = false;
    // Paths: a cell too long for the column is cut in the middle, so its end stays in view; the
    // whole path is its tooltip.
    bool path = false;
    friend bool operator==(const ListColumn&, const ListColumn&) = default;
};

struct ListCell {
    std::string text;
    std::int64_t key = 0;  // what a numeric column sorts by
    friend bool operator==(const ListCell&, const ListCell&) = default;
};

using ListRow = std::vector<ListCell>;

class ListView : public Control {
public:
    explicit ListView(std::string name) : Control(Kind::ListView, std::move(name)) {}
    const std::vector<ListColumn>& columns() const { return columns_; }
    void setColumns(std::vector<ListColumn> columns);
    // The rows in the order shown, sorted as the last header click asked.
    const std::vector<ListRow>& rows() const { return rows_; }
    void setRows(std::vector<ListRow> rows);
    // -1 while the rows stand in the order they were given.
    int sortColumn() const { return sortColumn_; }
    bool sortDescending() const { return sortDescending_; }
    void sortBy(int column, bool descending);

    // The user clicks a column's header, or presses Ctrl and the column's number (1 for the first).
    void userClickHeader(int column);
    // What a screen reader reads for a row: its first cell's text as the name, the others with
    // their captions as the description ("大小: 2 KB，类别: 聊天记录").
    std::string rowDescription(int row) const;

private:
    void sortRows();

    std::vector<ListColumn> columns_;
    std::vector<ListRow> rows_;
    int sortColumn_ = -1;
    bool sortDescending_ = false;
};

}  // namespace ui
