// The provider's message boxes, system dialogs and keyboard navigation on a real desktop: each
// dialog is found and answered from a second thread while the test sits in its modal loop.

#include "platform/win32/Win32Services.h"
#include "driver/poll.h"
#include "support/Fixture.h"
#include "support/Windows.h"
#include "win32/Utf16.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <optional>
#include <string>

namespace sorvex::e2e {

namespace {

using win32::Narrow;
using win32::Widen;

// Stands for a cleaner window: the provider is told that `window` is the native window of `cleaner`.
class OwnedDialogs : public ::testing::Test {
protected:
    TopWindow window;
    const int cleanerWindow = 0;  // its address names the window
    const WindowOwner cleaner{&cleanerWindow};
    Win32Services sys{[this](WindowOwner owner) { return owner == cleaner ? window.get() : nullptr; }};
};

TEST_F(OwnedDialogs, MessageBoxesShowTheirTextOwnedByTheFormAndReportTheButton) {
    const struct {
        MessageButtons buttons;
        int pressed;
        MessageAnswer answer;
    } cases[] = {
        {MessageButtons::Ok, IDOK, MessageAnswer::Ok},
        {MessageButtons::YesNo, IDYES, MessageAnswer::Yes},
        {MessageButtons::YesNo, IDNO, MessageAnswer::No},
    };
    for (const auto& c : cases) {
        bool hasYes = false;
        HICON icon = nullptr;
        DialogAnswerer answerer(window.get(), [&](HWND dialog) {
            hasYes = GetDlgItem(dialog, IDYES) != nullptr;
            for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                    icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                }
            }
            PressButton(dialog, c.pressed);
        });
        EXPECT_EQ(sys.messageBox(cleaner, "共清理文件 12 个。\r\n第二行", "提示", c.buttons), c.answer) << c.pressed;
        const SeenDialog& seen = answerer.seen();
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(Narrow(seen.title), "提示");
        EXPECT_EQ(seen.owner, window.get());
        EXPECT_NE(Narrow(seen.texts).find("共清理文件 12 个。\r\n第二行"), std::string::npos) << Narrow(seen.texts);
        EXPECT_EQ(hasYes, c.buttons == MessageButtons::YesNo);
        EXPECT_EQ(icon, LoadIconW(nullptr, IDI_INFORMATION)) << "the information icon";
    }
}

TEST(ApplicationMessageBox, IsOwnedByTheActiveWindow) {
    TopWindow window;
    window.activate();
    Win32Services sys;
    DialogAnswerer answerer(window.get(), [](HWND dialog) { PressButton(dialog, IDOK); });
    sys.applicationMessageBox("出错了", "Sorvex");
    const SeenDialog& seen = answerer.seen();
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.owner, window.get());
    EXPECT_EQ(Narrow(seen.title), "Sorvex");
    EXPECT_NE(Narrow(seen.texts).find("出错了"), std::string::npos);
}

// The folder the tree has selected, read from the dialog's own tree control.
std::wstring SelectedTreeItem(HWND dialog) {
    HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
    if (tree == nullptr) return L"(no tree)";
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    wchar_t text[MAX_PATH] = {};
    TVITEMW request{};
    request.mask = TVIF_TEXT;
    request.hItem = item;
    request.pszText = text;
    request.cchTextMax = MAX_PATH;
    if (item == nullptr || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&request))) return L"(none)";
    return text;
}

TEST_F(OwnedDialogs, BrowseForFolderPreselectsTheFolderAndDisablesTheProgramMeanwhile) {
    ScratchFolder scratch;
    const std::string folder = scratch.folder("QQ安装目录");
    std::wstring selected;
    std::optional<std::string> chosen;
    std::optional<DialogAnswerer> answerer;
    // Under load Wine's dialog now and then drops a selection asked for while its tree is still
    // being filled (Windows does not): a second opening tells that apart from a callback that
    // never asks. OK is pressed only once the folder is selected.
    for (int opening = 0; opening < 2 && !chosen; ++opening) {
        answerer.emplace(window.get(), [&](HWND dialog) {
            const bool shown = ::e2e::poll([&] { return (selected = SelectedTreeItem(dialog)) == L"QQ安装目录"; });
            PressButton(dialog, shown ? IDOK : IDCANCEL);
        });
        chosen = sys.browseForFolder(cleaner, "请选择QQ的安装目录", folder);
    }
    const SeenDialog& seen = answerer->seen();
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.owner, window.get());
    EXPECT_FALSE(seen.watchedEnabled) << "the program's windows are disabled while the dialog is open";
    EXPECT_TRUE(IsWindowEnabled(window.get())) << "and enabled again afterwards";
    EXPECT_NE(Narrow(seen.texts).find("请选择QQ的安装目录"), std::string::npos) << Narrow(seen.texts);
    EXPECT_EQ(Narrow(selected), "QQ安装目录");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(sys.fullPath(*chosen + "\\"), sys.fullPath(folder));
}

TEST_F(OwnedDialogs, BrowseForFolderCancelledGivesNothingAndEnablesTheProgramAgain) {
    DialogAnswerer answerer(window.get(), [](HWND dialog) { PressButton(dialog, IDCANCEL); });
    EXPECT_EQ(sys.browseForFolder(cleaner, "请选择QQ游戏的安装目录", ""), std::nullopt);
    ASSERT_TRUE(answerer.seen().found);
    EXPECT_FALSE(answerer.seen().watchedEnabled);
    EXPECT_TRUE(IsWindowEnabled(window.get()));
}

TEST_F(OwnedDialogs, OpenFileOffersOneFilterAndGivesTheAcceptedFile) {
    ScratchFolder scratch;
    const std::string file = scratch.file("QQLive\\QQlive.exe");
    std::wstring filter;
    LRESULT filters = 0;
    DialogAnswerer answerer(window.get(), [&](HWND dialog) {
        HWND types = GetDlgItem(dialog, cmb1);
        filters = SendMessageW(types, CB_GETCOUNT, 0, 0);
        filter = TextOf(types);
        HWND name = GetDlgItem(dialog, cmb13) != nullptr ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Widen(file).c_str()));
        PressButton(dialog, IDOK);
    });
    const auto accepted = sys.openFile(cleaner, "QQlive.exe");
    ASSERT_TRUE(answerer.seen().found);
    EXPECT_EQ(answerer.seen().owner, window.get());
    EXPECT_EQ(filters, 1);
    EXPECT_EQ(Narrow(filter), "QQlive.exe");
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(sys.fullPath(*accepted), sys.fullPath(file));
}

TEST_F(OwnedDialogs, OpenFileCancelledGivesNothing) {
    DialogAnswerer answerer(window.get(), [](HWND dialog) { PressButton(dialog, IDCANCEL); });
    EXPECT_EQ(sys.openFile(cleaner, "QQlive.exe"), std::nullopt);
    EXPECT_TRUE(answerer.seen().found);
}

// The pump hands keys to the active window's dialog navigation: Tab moves to the next control.
TEST(MessagePumpKeys, TabMovesTheFocusInTheActiveWindow) {
    TopWindow window;
    HWND first = window.addButton(L"清理", 1);
    HWND second = window.addButton(L"退出", 2);
    window.activate();
    SetFocus(first);
    ASSERT_EQ(GetFocus(), first);
    Win32Services sys;
    PostMessageW(first, WM_KEYDOWN, VK_TAB, 0);
    sys.processMessages();
    EXPECT_EQ(GetFocus(), second);
}

}  // namespace

}  // namespace sorvex::e2e
