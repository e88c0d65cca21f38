// The chooser: its title, the welcome and hover texts, and how each button opens its window.

#include "app/ChooserWindow.h"
#include "app/VersionText.h"
#include "cleaners/FormOwner.h"
#include "sorvex_settings.h"
#include "fakes/HeadlessPlatform.h"
#include "fakes/ResourceStrings.h"
#include "fakes/TestServices.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvex {
namespace {

// Lines are parted by a lone \r, with no \n. The version in it is the one the fixture gives the
// executable, so changing one means changing the other.
const std::string kWelcome = std::string("欢迎使用Sorvex  Ver.2.0.0.221 版。\r作者联系方式：\rQQ:") + settings::ContactQQ +
                             "\rEmail:" + settings::ContactEmail + "\r如果您有意见或者建议，可以联系作者。";

// Member order matters: forms is built on platform, and app points at forms. The constructor body
// can use sys although it is declared last, because members are built before the body runs.
class ChooserTest : public ::testing::Test {
protected:
    test::HeadlessPlatform platform;
    ui::Application forms{platform};
    AppContext app{.title = {}, .forms = &forms};
    ChooserTest() {
        // The texts come from the program's own resource script, so a string edited there shows up
        // in these tests.
        for (const auto& [id, text] : test::ReadStringTable(SORVEX_RESOURCE_SCRIPT)) sys.setString(id, text);
        // Each 32-bit half holds two 16-bit parts, high word first: 0x00020000 gives 2 and 0, and
        // 0x000000DD gives 0 and 221, which makes 2.0.0.221.
        sys.setFileVersion(sys.executablePath(), {0x00020000, 0x000000DD});
    }

    test::TestServices sys;
};

TEST_F(ChooserTest, CreationGivesTheVersionedTitleAndTheWelcomeText) {
    ChooserWindow chooser(sys, app);
    // Built, the window has read nothing yet: the versioned title comes once it is shown.
    EXPECT_EQ(app.title, "");
    // Until show() runs, the caption is the bare name without a version.
    EXPECT_EQ(chooser.caption(), "Sorvex");
    chooser.show();
    EXPECT_EQ(app.title, "Sorvex  Ver.2.0.0.221");
    EXPECT_EQ(chooser.caption(), app.title);
    EXPECT_EQ(chooser.descriptionLabel.caption(), kWelcome);
    EXPECT_EQ(chooser.textCard.brushColor(), 16311514u);
    EXPECT_EQ(chooser.clientSize(), (ui::Size{414, 255}));
    EXPECT_EQ(chooser.productGroup.caption(), "请选择您要清理的项目");
    EXPECT_EQ(chooser.blogLink.cursor(), ui::Cursor::HandPoint);
}

TEST_F(ChooserTest, WithoutAVersionBlockTheTitleEndsInVer) {
    // The fixture gave a version to the earlier executable path only, so a lookup at this path
    // finds none. The path has to change before show(), which is when the title is made.
    sys.setExecutablePath("C:\\Elsewhere\\Sorvex.exe");
    ChooserWindow chooser(sys, app);
    chooser.show();
    EXPECT_EQ(chooser.caption(), "Sorvex  Ver.");
}

TEST_F(ChooserTest, HoveringShowsEachDescriptionAndLeavingBringsTheWelcomeBack) {
    ChooserWindow chooser(sys, app);
    chooser.show();
    // Pointers are paired with texts because the buttons are members of this test's own chooser.
    const std::pair<ui::Button*, std::string> cases[] = {
        {&chooser.qq2008Button, "清理QQ2008所产生的垃圾文件。"},
        {&chooser.qqLiveButton, "清理QQLive所产生的缓存文件。"},
        {&chooser.qqGameButton, "清理QQ游戏所产生的垃圾文件。"},
        {&chooser.qq2009Button,
         "清理QQ2009所产生的垃圾文件。（注意清理的文件不全在QQ2009安装目录下，系统盘也有些散落的由QQ产生的无用文件。）"},
    };
    for (const auto& [button, description] : cases) {
        button->mouseEnter();
        EXPECT_EQ(chooser.descriptionLabel.caption(), description) << button->name();
        button->mouseLeave();
        // Checking the welcome after every button shows that no description is left over for the
        // next round.
        EXPECT_EQ(chooser.descriptionLabel.caption(), kWelcome) << button->name();
    }
}

// Tab reaches what the pointer shows: a button the keys move to shows its description, and the
// welcome comes back once the keys leave the buttons. The focus a window gives a button when it is
// shown or clicked (by the pointer) leaves the text to the pointer.
TEST_F(ChooserTest, TabbingThroughTheButtonsShowsEachDescriptionAsHoveringDoes) {
    ChooserWindow chooser(sys, app);
    chooser.show();
    // This stands for the focus a window hands out when it opens. Focus that comes from the
    // pointer must not replace the welcome with a description.
    chooser.qq2008Button.focusEnter(ui::Input::Pointer);
    EXPECT_EQ(chooser.descriptionLabel.caption(), kWelcome) << "the first button is focused at start";
    chooser.qq2008Button.focusLeave();
    // The same call with Keyboard as its source does change the text, so the source of the focus
    // decides and not the focus alone.
    chooser.qqGameButton.focusEnter(ui::Input::Keyboard);
    EXPECT_EQ(chooser.descriptionLabel.caption(), "清理QQ游戏所产生的垃圾文件。");
    chooser.qqGameButton.focusLeave();
    chooser.blogLink.focusEnter(ui::Input::Keyboard);
    EXPECT_EQ(chooser.descriptionLabel.caption(), kWelcome);

    // The focus leaving a button the pointer rests on leaves its description in place.
    chooser.qqLiveButton.mouseEnter();
    // Hover and pointer focus are now both on this button. Losing the focus ends just one of them,
    // so the description has to stay while the pointer does.
    chooser.qqLiveButton.focusEnter(ui::Input::Pointer);
    chooser.qqLiveButton.focusLeave();
    EXPECT_EQ(chooser.descriptionLabel.caption(), "清理QQLive所产生的缓存文件。");
}

TEST_F(ChooserTest, TheBlogLinkIsALinkTabStopsAt) {
    ChooserWindow chooser(sys, app);
    EXPECT_TRUE(chooser.blogLink.link());
    const std::vector<ui::Control*> stops = chooser.tabStops();
    // back() on an empty vector is undefined behaviour, hence the assertion that stops the test
    // here.
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.back(), &chooser.blogLink) << "after the four buttons";
    EXPECT_EQ(chooser.blogLink.caption(), "点这里访问作者博客");
}

TEST_F(ChooserTest, EachButtonOpensAFreshModalWindowAndHidesTheChooserForTheChecklists) {
    ChooserWindow chooser(sys, app);
    chooser.show();
    struct Case {
        ui::Button* button;
        std::string suffix;
        // True where the chooser disappears behind the window it opened; false where it stays in
        // view but is disabled.
        bool chooserHidden;
    };
    const Case cases[] = {
        {&chooser.qq2008Button, "——QQ2008垃圾文件清理", true},
        {&chooser.qqLiveButton, "——QQLive缓存文件清理", false},
        {&chooser.qqGameButton, "——QQ游戏垃圾文件清理", true},
        {&chooser.qq2009Button, "——QQ2009垃圾文件清理", true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> titles;
        // The callback refers to this pass's titles and case, so it is set anew before the clicks.
        // Its checks run while the modal window is up, the one moment when the chooser is hidden
        // or disabled.
        platform.onModal = [&](ui::Form& window) {
            titles.push_back(window.caption());
            EXPECT_EQ(chooser.visible(), !c.chooserHidden) << c.suffix;
            // A hidden chooser is left enabled; a shown one is disabled behind the modal window.
            EXPECT_EQ(chooser.enabled(), c.chooserHidden) << c.suffix;
            window.setCaption("changed by the user");  // must not outlive the window
        };
        // The second click is the proof of a fresh window: a form kept from the first click would
        // come back titled "changed by the user".
        c.button->click();
        c.button->click();
        EXPECT_EQ(titles, (std::vector<std::string>{app.title + c.suffix, app.title + c.suffix}));
        EXPECT_TRUE(chooser.visible()) << c.suffix;
        // Once click() has returned, the chooser must be both visible and enabled again, whichever
        // of the two the modal window took from it.
        EXPECT_TRUE(chooser.enabled()) << c.suffix;
    }
}

TEST_F(ChooserTest, TheLinkOpensTheBlogInTheBrowser) {
    ChooserWindow chooser(sys, app);
    chooser.show();
    chooser.blogLink.click();
    // The entry is indexed below, so the test stops here unless exactly one address was opened.
    ASSERT_EQ(sys.shellOpens().size(), 1u);
    EXPECT_EQ(sys.shellOpens()[0].address, settings::BlogAddress);
    EXPECT_EQ(sys.shellOpens()[0].owner, OwnerOf(chooser));
}

// ---------------------------------------------------------------------------------------------
// GetFileVersionText

struct VersionCase {
    // Two 32-bit values, each carrying two parts of the version with the high word first.
    FileVersion version;
    const char* full;
    // The first three parts; the fourth is dropped even when it is not zero.
    const char* shortForm;
};

TEST(VersionText, GetFileVersionTextPrintsTheFixedVersionParts) {
    test::TestServices sys;
    // 0x000A0014 splits into 10 and 20, and 0x001E0028 into 30 and 40. The row of high values
    // needs the words read as unsigned: 0x8000 must print as 32768, where a signed 16-bit reading
    // would give -32768.
    const VersionCase cases[] = {
        {{0x00020000, 0x000000DD}, "2.0.0.221", "2.0.0"},
        {{0x000A0014, 0x001E0028}, "10.20.30.40", "10.20.30"},
        {{0xFFFFFFFF, 0xFFFF8000}, "65535.65535.65535.32768", "65535.65535.65535"},
        {{0, 0}, "0.0.0.0", "0.0.0"},
    };
    for (const auto& c : cases) {
        sys.setFileVersion("C:\\Sorvex\\Sorvex.exe", c.version);
        EXPECT_EQ(GetFileVersionText(sys, "C:\\Sorvex\\Sorvex.exe", true), c.full);
        EXPECT_EQ(GetFileVersionText(sys, "C:\\Sorvex\\Sorvex.exe", false), c.shortForm);
    }
    EXPECT_EQ(GetFileVersionText(sys, "C:\\Sorvex\\plain.txt", true), "");
    EXPECT_EQ(GetFileVersionText(sys, "C:\\Sorvex\\plain.txt", false), "");
}

}  // namespace
}  // namespace sorvex
