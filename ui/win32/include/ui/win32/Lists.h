#pragma once
// The check list box: an owner-drawn LISTBOX whose items carry a tick box. Each item's data is
// 1 when it is ticked, so automation reads the ticks as well as the texts.

#include "ui/Controls.h"
#include "ui/win32/ControlWindow.h"

namespace ui::win32 {

class CheckListBoxPeer : public ControlWindow {
public:
    CheckListBoxPeer(ui::CheckListBox& list, HWND parent, FormContext& context);

protected:
    void update(ui::Aspect aspect) override;
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void fillItems();
    void markTicks();
    void showSelection();
    void applyItemHeight();
    // The width of the tick-box column at the left of every item.
    int tickColumn() const;
    void draw(const DRAWITEMSTRUCT& item);
    bool pressedOnTick(LPARAM point);

    ui::CheckListBox& list_;
};

}  // namespace ui::win32
