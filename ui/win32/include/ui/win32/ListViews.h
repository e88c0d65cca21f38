#pragma once
// The report list: a SysListView32 in report view whose rows the control holds (LVS_OWNERDATA), so
// tens of thousands of rows cost nothing to show or re-sort. A header click, or Ctrl and the
// column's number, sorts through the control; the header shows the sort column's arrow. A path
// column draws a long path cut in the middle, its end in view; the list holds and tells the whole
// path (its tooltip, the text automation and the system's proxy read).

#include "ui/Controls.h"
#include "ui/win32/ControlWindow.h"

#include <commctrl.h>

namespace ui::win32 {

class ListViewPeer : public ControlWindow {
public:
    ListViewPeer(ui::ListView& list, HWND parent, FormContext& context);

protected:
    void update(ui::Aspect aspect) override;
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // Each row an item: its first cell (a whole path) its name, the other cells its description.
    bool servesAccessibility() const override { return true; }
    std::optional<std::wstring> accessibleName(long child) const override;
    std::optional<std::wstring> accessibleDescription(long child) const override;
    std::optional<long> accessibleRole(long child) const override;
    std::optional<long> accessibleState(long child) const override;
    long itemCount() const override { return static_cast<long>(list_.rows().size()); }
    std::optional<RECT> itemRect(long child) const override;
    long itemAt(POINT screen) const override;
    long focusedItem() const override { return ListView_GetNextItem(hwnd(), -1, LVNI_FOCUSED) + 1; }
    long selectedItem() const override { return ListView_GetNextItem(hwnd(), -1, LVNI_SELECTED) + 1; }
    bool selectItem(long child, long flags) override;

private:
    LRESULT customDraw(NMLVCUSTOMDRAW& draw) const;
    void drawPathCell(NMLVCUSTOMDRAW& draw) const;
    void giveTip(NMLVGETINFOTIPW& tip) const;
    std::wstring cellText(int row, int column) const;
    void fillColumns();
    void showRows();
    void markSortColumn();
    void giveCellText(NMLVDISPINFOW& info) const;

    ui::ListView& list_;
};

}  // namespace ui::win32
