#pragma once
// The tab control: a SysTabControl32 whose pages are tab-page containers inside it. Only the
// active page's window is shown.

#include "ui/Controls.h"
#include "ui/win32/Containers.h"
#include "ui/win32/ControlWindow.h"

namespace ui::win32 {

class TabControlPeer : public ControlWindow {
public:
    TabControlPeer(ui::TabControl& pages, HWND parent, FormContext& context);

protected:
    void update(ui::Aspect aspect) override;
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void showActivePage();
    ui::TabControl& pages_;
};

// A page adds its own tab to the tab control's window and keeps the tab's text its caption.
class TabPagePeer : public ContainerPeer {
public:
    TabPagePeer(ui::TabPage& sheet, HWND parent, FormContext& context);

protected:
    bool shown() const override;
    void update(ui::Aspect aspect) override;

private:
    int index() const;
    void setTabText();
    ui::TabPage& sheet_;
    HWND tabs_;
};

}  // namespace ui::win32
