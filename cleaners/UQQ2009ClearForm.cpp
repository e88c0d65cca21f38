#include "cleaners/UQQ2009ClearForm.h"

#include "app/USelectTQForm.h"

namespace sorvex {

TQQ2009ClearForm::TQQ2009ClearForm(Services&) : ui::Form("TQQ2009ClearForm", {613, 378}, {}) {
    setPlacement(ui::Placement::MainFormCenter);
    setAppWindow(true);
    setCaption(AppTitle + "——QQ2009垃圾文件清理");
}

}  // namespace sorvex
