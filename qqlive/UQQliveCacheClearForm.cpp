#include "qqlive/UQQliveCacheClearForm.h"

#include "app/USelectTQForm.h"

namespace sorvex {

TQQliveCacheClearForm::TQQliveCacheClearForm(Services&) : ui::Form("TQQliveCacheClearForm", {613, 378}, {}) {
    setPlacement(ui::Placement::MainFormCenter);
    setAppWindow(true);
    setCaption(AppTitle + "——QQLive缓存文件清理");
}

}  // namespace sorvex
