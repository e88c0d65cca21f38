#pragma once
// Push buttons. A bit button draws itself, in the visual style, so its caption can have the
// colour of its font.

#include "ui/Controls.h"
#include "ui/win32/ControlWindow.h"

namespace ui::win32 {

class ButtonPeer : public ControlWindow {
public:
    ButtonPeer(ui::Button& button, HWND parent, FormContext& context);

protected:
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void pointerChanged() override;

private:
    void draw(const DRAWITEMSTRUCT& item);
    bool ownerDrawn_;
};

}  // namespace ui::win32
