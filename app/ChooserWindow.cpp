#include "app/ChooserWindow.h"

#include "app/WelcomeText.h"
#include "app/resource.h"
#include "base/ScopeGuard.h"
#include "cleaners/FormOwner.h"
#include "cleaners/Qq2008Cleaner.h"
#include "cleaners/Qq2009Cleaner.h"
#include "cleaners/QqGameCleaner.h"
#include "app/VersionText.h"
#include "cleaners/QqLiveCacheWindow.h"
#include "sorvex_settings.h"

#include <algorithm>

namespace sorvex {

namespace {

using ui::Kind;

constexpr ui::LayoutRow kLayout[] = {
    {Kind::GroupBox, "productGroup", "", {12, 8, 389, 237}, "请选择您要清理的项目", 0},
    {Kind::Bevel, "divider", "productGroup", {20, 119, 345, 5}, ""},
    {Kind::Shape, "textCard", "productGroup", {20, 128, 345, 93}, ""},
    {Kind::Label, "descriptionLabel", "productGroup", {36, 140, 313, 65}, "欢迎使用Sorvex"},
    {Kind::Image, "programIcon", "productGroup", {324, 180, 32, 32}, ""},
    {Kind::Label, "blogLink", "productGroup", {135, 100, 108, 13}, "点这里访问作者博客", 4},
    {Kind::Button, "qq2008Button", "productGroup", {20, 28, 165, 25}, "QQ2008所产生的垃圾文件", 0},
    {Kind::Button, "qqLiveButton", "productGroup", {20, 67, 165, 25}, "QQLive所产生的缓存文件", 2},
    {Kind::Button, "qqGameButton", "productGroup", {200, 67, 165, 25}, "QQ游戏所产生的垃圾文件", 1},
    {Kind::Button, "qq2009Button", "productGroup", {200, 28, 165, 25}, "QQ2009所产生的垃圾文件", 3},
};

constexpr ui::Color kCardColor = 16311514;  // pale blue, 0xF8E4DA

}  // namespace

ChooserWindow::ChooserWindow(Services& sys, AppContext& app)
    : ui::Form(FormsOf(app), "ChooserWindow", {414, 255}, kLayout), sys_(sys), app_(app) {
    setCaption("Sorvex");
    divider.setShape(ui::Bevel::Shape::TopLine);
    textCard.setRoundRect(true);
    descriptionLabel.setWordWrap(true);
    descriptionLabel.setTransparent(true);
    programIcon.setIconId(SORVEX_ICON);
    blogLink.setCursor(ui::Cursor::HandPoint);
    blogLink.setLink(true);
    blogLink.setFont({.name = "Tahoma", .height = -11, .color = ui::kBlue, .underline = true});

    qq2008Button.onClick = [this] { onQq2008Clicked(); };
    qqLiveButton.onClick = [this] { onQqLiveClicked(); };
    qqGameButton.onClick = [this] { onQqGameClicked(); };
    qq2009Button.onClick = [this] { onQq2009Clicked(); };
    qq2008Button.onMouseEnter = [this] { onQq2008PointerEntered(); };
    qqLiveButton.onMouseEnter = [this] { onQqLivePointerEntered(); };
    qqGameButton.onMouseEnter = [this] { onQqGamePointerEntered(); };
    qq2009Button.onMouseEnter = [this] { onQq2009PointerEntered(); };
    for (ui::Button* b : productButtons()) {
        b->onMouseLeave = [this] { onProductButtonPointerLeft(); };
        // A keyboard user tabbing through the buttons reads what each cleans, as the pointer shows it.
        b->onFocusEnter = [this, b] {
            if (focusInput() == ui::Input::Keyboard && b->onMouseEnter) b->onMouseEnter();
        };
        b->onFocusLeave = [this] { onProductButtonFocusLeft(); };
    }
    blogLink.onClick = [this] { onBlogLinkClicked(); };
}

void ChooserWindow::onCreated() {
    textCard.setBrushColor(kCardColor);
    const std::string caption = this->caption();
    app_.title = caption + "  Ver." + GetFileVersionText(sys_, sys_.executablePath(), true);
    setCaption(app_.title);
    descriptionLabel.setCaption(WelcomeText(sys_, app_.title));
}

template <typename Window>
void ChooserWindow::showWhileHidden() {
    hide();
    const ScopeGuard showAgain([this] { show(); });
    Window window(sys_, app_);
    window.showModal();
}

void ChooserWindow::onQq2008Clicked() { showWhileHidden<Qq2008Cleaner>(); }

void ChooserWindow::onQqLiveClicked() {
    QqLiveCacheWindow window(sys_, app_);
    window.showModal();
}

void ChooserWindow::onQqGameClicked() { showWhileHidden<QqGameCleaner>(); }

void ChooserWindow::onQq2009Clicked() { showWhileHidden<Qq2009Cleaner>(); }

void ChooserWindow::onQq2008PointerEntered() { descriptionLabel.setCaption("清理QQ2008所产生的垃圾文件。"); }

void ChooserWindow::onQqLivePointerEntered() { descriptionLabel.setCaption("清理QQLive所产生的缓存文件。"); }

void ChooserWindow::onQqGamePointerEntered() { descriptionLabel.setCaption("清理QQ游戏所产生的垃圾文件。"); }

void ChooserWindow::onQq2009PointerEntered() {
    descriptionLabel.setCaption("清理QQ2009所产生的垃圾文件。（注意清理的文件不全在QQ2009安装目录下，系统盘也有些散落的由QQ产生的无用文件。）");
}

void ChooserWindow::onProductButtonPointerLeft() { descriptionLabel.setCaption(WelcomeText(sys_, app_.title)); }

// While the pointer rests on a button, the hover rule holds.
void ChooserWindow::onProductButtonFocusLeft() {
    const auto buttons = productButtons();
    if (std::none_of(buttons.begin(), buttons.end(), [](const ui::Button* b) { return b->pointerInside(); }))
        onProductButtonPointerLeft();
}

std::array<ui::Button*, 4> ChooserWindow::productButtons() { return {&qq2008Button, &qqLiveButton, &qqGameButton, &qq2009Button}; }

void ChooserWindow::onBlogLinkClicked() { sys_.shellOpen(OwnerOf(*this), settings::BlogAddress); }

}  // namespace sorvex
