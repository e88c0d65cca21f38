#pragma once
// The progress bar: msctls_progress32 with the control's range and position.

#include "ui/Controls.h"
#include "ui/win32/ControlWindow.h"

namespace ui::win32 {

class ProgressBarPeer : public ControlWindow {
public:
    ProgressBarPeer(ui::ProgressBar& bar, HWND parent, FormContext& context);

protected:
    void update(ui::Aspect aspect) override;

private:
    void applyPosition();
    ui::ProgressBar& bar_;
};

}  // namespace ui::win32
