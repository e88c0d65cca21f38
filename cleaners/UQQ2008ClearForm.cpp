#include "cleaners/UQQ2008ClearForm.h"

#include "app/USelectTQForm.h"

namespace sorvex {

TQQ2008ClearForm::TQQ2008ClearForm(Services&) : ui::Form("TQQ2008ClearForm", {613, 378}, {}) {
    setPlacement(ui::Placement::MainFormCenter);
    setAppWindow(true);
    setCaption(AppTitle + "——QQ2008垃圾文件清理");
}

}  // namespace sorvex
