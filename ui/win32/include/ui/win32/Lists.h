#pragma once
// The check list box: an owner-drawn LISTBOX whose items carry a tick box. Each item's data is
// 1 when it is ticked, so automation reads the ticks as well as the texts; a screen reader gets
// each item as a check box of the list, named by its caption, described by its hint, checked as
// its tick, told when a tick, the selection or the caret moves.

#include "ui/Controls.h"
#include "ui/win32/ControlWindow.h"

#include <vector>

namespace ui::win32 {

class CheckListBoxPeer : public ControlWindow {
public:
    CheckListBoxPeer(ui::CheckListBox& list, HWND parent, FormContext& context);

protected:
    void update(ui::Aspect aspect) override;
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    bool servesAccessibility() const override { return true; }
    std::optional<std::wstring> accessibleName(long child) const override;
    std::optional<std::wstring> accessibleDescription(long child) const override;
    std::optional<long> accessibleRole(long child) const override;
    std::optional<long> accessibleState(long child) const override;
    std::optional<std::wstring> accessibleAction(long child) const override;
    bool doAccessibleAction(long child) override;
    long itemCount() const override { return list_.count(); }
    std::optional<RECT> itemRect(long child) const override;
    long itemAt(POINT screen) const override;
    long focusedItem() const override { return list_.itemIndex() + 1; }
    long selectedItem() const override { return list_.itemIndex() + 1; }
    bool selectItem(long child, long flags) override;

private:
    // Screen readers hear of the selection and, while the list holds the focus, of the caret.
    void announceSelection();
    void fillItems();
    void markTicks();
    void showSelection();
    void applyItemHeight();
    // The width of the tick-box column at the left of every item.
    int tickColumn() const;
    void draw(const DRAWITEMSTRUCT& item);
    bool pressedOnTick(LPARAM point);

    ui::CheckListBox& list_;
    // The ticks as last shown, so only a changed one is announced.
    std::vector<bool> shownTicks_;
    // True while a key the list box handles itself is being handled: the selection it moves is
    // the keyboard's.
    bool keyHandled_ = false;
};

}  // namespace ui::win32
