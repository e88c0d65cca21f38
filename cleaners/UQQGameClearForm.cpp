#include "cleaners/UQQGameClearForm.h"

#include "app/USelectTQForm.h"

namespace sorvex {

TQQGameClearForm::TQQGameClearForm(Services&) : ui::Form("TQQGameClearForm", {613, 378}, {}) {
    setPlacement(ui::Placement::MainFormCenter);
    setAppWindow(true);
    setCaption(AppTitle + "——QQ游戏垃圾文件清理");
}

}  // namespace sorvex
