#include "ui/win32/Tabs.h"

#include <commctrl.h>

#include <algorithm>

namespace ui::win32 {

namespace {

int ActiveIndex(const ui::TabControl& pages) {
    const auto all = pages.pages();
    const auto it = std::find(all.begin(), all.end(), pages.activePage());
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

const ui::TabControl* PagesOf(const ui::TabPage& sheet) { return dynamic_cast<const ui::TabControl*>(sheet.parent()); }

}  // namespace

TabControlPeer::TabControlPeer(ui::TabControl& pages, HWND parent, FormContext& context)
    : ControlWindow(pages, context), pages_(pages) {
    create(parent, {.className = WC_TABCONTROLW, .style = WS_CLIPCHILDREN | TCS_TABS | TCS_FOCUSONBUTTONDOWN});
}

// TCM_SETCURSEL notifies nobody, as a page shown by the program raises no event.
void TabControlPeer::showActivePage() {
    SendMessageW(hwnd(), TCM_SETCURSEL, static_cast<WPARAM>(ActiveIndex(pages_)), 0);
    for (ui::TabPage* page : pages_.pages())
        if (page->peer()) page->peer()->changed(ui::Aspect::Visible);
}

void TabControlPeer::update(ui::Aspect aspect) {
    if (aspect == ui::Aspect::ActivePage) showActivePage();
}

bool TabControlPeer::reflected(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != TCN_SELCHANGE) return false;
    pages_.userSelectPage(static_cast<int>(SendMessageW(hwnd(), TCM_GETCURSEL, 0, 0)));
    // A tab control the user cannot use stays on its page.
    showActivePage();
    result = 0;
    return true;
}

TabPagePeer::TabPagePeer(ui::TabPage& sheet, HWND parent, FormContext& context)
    : ContainerPeer(sheet, parent, context), sheet_(sheet), tabs_(parent) {
    std::wstring text = windowText();
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(tabs_, TCM_INSERTITEMW, static_cast<WPARAM>(index()), reinterpret_cast<LPARAM>(&item));
    if (const ui::TabControl* pages = PagesOf(sheet_))
        SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(ActiveIndex(*pages)), 0);
    // The window was made while this was still only a container, shown whatever the page.
    changed(ui::Aspect::Visible);
}

int TabPagePeer::index() const {
    const ui::TabControl* pages = PagesOf(sheet_);
    if (!pages) return 0;
    const auto all = pages->pages();
    return static_cast<int>(std::find(all.begin(), all.end(), &sheet_) - all.begin());
}

bool TabPagePeer::shown() const {
    const ui::TabControl* pages = PagesOf(sheet_);
    return sheet_.visible() && pages && pages->activePage() == &sheet_;
}

void TabPagePeer::setTabText() {
    std::wstring text = windowText();
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(tabs_, TCM_SETITEMW, static_cast<WPARAM>(index()), reinterpret_cast<LPARAM>(&item));
}

void TabPagePeer::update(ui::Aspect aspect) {
    ContainerPeer::update(aspect);
    if (aspect == ui::Aspect::Caption) setTabText();
}

}  // namespace ui::win32
