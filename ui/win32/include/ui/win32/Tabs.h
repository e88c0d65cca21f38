#pragma once
// The page control: a SysTabControl32 whose pages are tab-sheet containers inside it. Only the
// active page's window is shown.

#include "ui/Controls.h"
#include "ui/win32/Containers.h"
#include "ui/win32/ControlWindow.h"

namespace ui::win32 {

class PageControlPeer : public ControlWindow {
public:
    PageControlPeer(ui::PageControl& pages, HWND parent, FormContext& context);

protected:
    void update(ui::Aspect aspect) override;
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void showActivePage();
    ui::PageControl& pages_;
};

// A page adds its own tab to the page control's window and keeps the tab's text its caption.
class TabSheetPeer : public ContainerPeer {
public:
    TabSheetPeer(ui::TabSheet& sheet, HWND parent, FormContext& context);

protected:
    bool shown() const override;
    void update(ui::Aspect aspect) override;

private:
    int index() const;
    void setTabText();
    ui::TabSheet& sheet_;
    HWND tabs_;
};

}  // namespace ui::win32
