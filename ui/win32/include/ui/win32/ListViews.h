#pragma once
// The report list: a SysListView32 in report view whose rows the control holds (LVS_OWNERDATA), so
// tens of thousands of rows cost nothing to show or re-sort. A header click sorts through the
// control; the header shows the sort column's arrow.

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

private:
    void fillColumns();
    void showRows();
    void markSortColumn();
    void giveCellText(NMLVDISPINFOW& info) const;

    ui::ListView& list_;
};

}  // namespace ui::win32
