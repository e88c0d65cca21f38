#include "app/USelectTQForm.h"

#include "app/UResStr.h"
#include "app/resource.h"
#include "base/ScopeGuard.h"
#include "cleaners/UQQ2008ClearForm.h"
#include "cleaners/UQQ2009ClearForm.h"
#include "cleaners/UQQGameClearForm.h"
#include "cleanup/UShare.h"
#include "cleaners/UQQliveCacheClearForm.h"
#include "sorvex_settings.h"

namespace sorvex {

namespace {

using ui::Kind;

constexpr ui::LayoutRow kLayout[] = {
    {Kind::GroupBox, "GroupBox1", "", {12, 8, 389, 237}, "请选择您要清理的项目", 0},
    {Kind::Bevel, "Bevel1", "GroupBox1", {20, 119, 345, 5}, ""},
    {Kind::Shape, "Shape1", "GroupBox1", {20, 128, 345, 93}, ""},
    {Kind::Label, "Label2", "GroupBox1", {36, 140, 313, 65}, "欢迎使用Sorvex"},
    {Kind::Image, "Image1", "GroupBox1", {324, 180, 32, 32}, ""},
    {Kind::Label, "Label3", "GroupBox1", {135, 100, 108, 13}, "点这里访问作者博客"},
    {Kind::Button, "Button1", "GroupBox1", {20, 28, 165, 25}, "QQ2008所产生的垃圾文件", 0},
    {Kind::Button, "Button2", "GroupBox1", {20, 67, 165, 25}, "QQLive所产生的缓存文件", 2},
    {Kind::Button, "Button3", "GroupBox1", {200, 67, 165, 25}, "QQ游戏所产生的垃圾文件", 1},
    {Kind::Button, "Button4", "GroupBox1", {200, 28, 165, 25}, "QQ2009所产生的垃圾文件", 3},
};

constexpr ui::Color kShapeColor = 16311514;  // pale blue, 0xF8E4DA

}  // namespace

TSelectTQForm::TSelectTQForm(Services& sys, AppContext& app)
    : ui::Form("SelectTQForm", {414, 255}, kLayout), sys_(sys), app_(app) {
    setCaption("Sorvex");
    Bevel1.setShape(ui::Bevel::Shape::TopLine);
    Shape1.setRoundRect(true);
    Label2.setWordWrap(true);
    Label2.setTransparent(true);
    Image1.setIconId(SORVEX_ICON);
    Label3.setCursor(ui::Cursor::HandPoint);
    Label3.setFont({.name = "Tahoma", .height = -11, .color = ui::clBlue, .underline = true});

    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    Button4.OnClick = [this] { Button4Click(); };
    Button1.OnMouseEnter = [this] { Button1MouseEnter(); };
    Button2.OnMouseEnter = [this] { Button2MouseEnter(); };
    Button3.OnMouseEnter = [this] { Button3MouseEnter(); };
    Button4.OnMouseEnter = [this] { Button4MouseEnter(); };
    for (ui::Button* b : {&Button1, &Button2, &Button3, &Button4}) b->OnMouseLeave = [this] { Button1MouseLeave(); };
    Label3.OnClick = [this] { Label3Click(); };

    FormCreate();
}

void TSelectTQForm::FormCreate() {
    Shape1.setBrushColor(kShapeColor);
    const std::string caption = this->caption();
    app_.title = caption + "  Ver." + GetFileVersionText(sys_, sys_.executablePath(), true);
    setCaption(app_.title);
    Label2.setCaption(UResStr::Welcome(sys_, app_.title));
}

template <typename Window>
void TSelectTQForm::ShowWhileHidden() {
    hide();
    const ScopeGuard showAgain([this] { show(); });
    Window window(sys_, app_);
    window.showModal();
}

void TSelectTQForm::Button1Click() { ShowWhileHidden<TQQ2008ClearForm>(); }

void TSelectTQForm::Button2Click() {
    TQQliveCacheClearForm window(sys_, app_);
    window.showModal();
}

void TSelectTQForm::Button3Click() { ShowWhileHidden<TQQGameClearForm>(); }

void TSelectTQForm::Button4Click() { ShowWhileHidden<TQQ2009ClearForm>(); }

void TSelectTQForm::Button1MouseEnter() { Label2.setCaption("清理QQ2008所产生的垃圾文件。"); }

void TSelectTQForm::Button2MouseEnter() { Label2.setCaption("清理QQLive所产生的缓存文件。"); }

void TSelectTQForm::Button3MouseEnter() { Label2.setCaption("清理QQ游戏所产生的垃圾文件。"); }

void TSelectTQForm::Button4MouseEnter() {
    Label2.setCaption("清理QQ2009所产生的垃圾文件。（注意清理的文件不全在QQ2009安装目录下，系统盘也有些散落的由QQ产生的无用文件。）");
}

void TSelectTQForm::Button1MouseLeave() { Label2.setCaption(UResStr::Welcome(sys_, app_.title)); }

void TSelectTQForm::Label3Click() { sys_.shellOpen(*this, settings::BlogAddress); }

}  // namespace sorvex
