#pragma once
// Group boxes, panels and tab pages: windows of our own classes whose controls are their child
// windows, so hiding or disabling a container does the same to everything in it. Each is a
// control parent, so tabbing and mnemonics reach inside it, and each hands its children's
// notifications back to their peers.

#include "ui/Control.h"
#include "ui/win32/ControlWindow.h"

namespace ui::win32 {

class ContainerPeer : public ControlWindow {
public:
    ContainerPeer(ui::Control& container, HWND parent, FormContext& context);

protected:
    bool handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void update(ui::Aspect aspect) override;

private:
    void paint(HDC dc);
    void paintGroupBox(HDC dc, const RECT& client);
    void paintPanel(HDC dc, const RECT& client);
};

}  // namespace ui::win32
