#include "ui/win32/Edits.h"

#include "ui/win32/Colors.h"
#include "win32/Utf16.h"

#include <commctrl.h>

namespace ui::win32 {

namespace {

constexpr wchar_t kLineBreak[] = L"\r\n";

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

void TextBoxPeer::applyReadOnly() { SendMessageW(hwnd(), EM_SETREADONLY, readOnly() ? TRUE : FALSE, 0); }

// A read-only edit asks with WM_CTLCOLORSTATIC, an editable one with WM_CTLCOLOREDIT; both keep
// the window colour while enabled, so a path shown read-only reads like one to type. A disabled
// one is left to the system's grey.
bool TextBoxPeer::reflected(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if ((message != WM_CTLCOLORSTATIC && message != WM_CTLCOLOREDIT) || !IsWindowEnabled(hwnd())) return false;
    const auto dc = reinterpret_cast<HDC>(wParam);
    // The shadow grey of the path on white is the layout's; on a dark or high-contrast window the
    // window's own text colour reads.
    SetTextColor(dc, SystemColorsOnly() ? GetSysColor(COLOR_WINDOWTEXT) : ToColorRef(control().font().color));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    return true;
}

EditPeer::EditPeer(ui::Edit& edit, HWND parent, FormContext& context) : TextBoxPeer(edit, context), edit_(edit) {
    create(parent, {.className = L"EDIT", .style = ES_AUTOHSCROLL, .exStyle = WS_EX_CLIENTEDGE});
    applyReadOnly();
}

void EditPeer::update(ui::Aspect aspect) {
    if (aspect == ui::Aspect::Style) applyReadOnly();
}

// What the user types becomes the edit's caption. Setting the same caption again is no change,
// so the text set from the caption does not come back here as an edit.
bool EditPeer::reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        if (!edit_.readOnly()) edit_.setCaption(::win32::Narrow(TextOf(hwnd())));
        result = 0;
        return true;
    }
    return TextBoxPeer::reflected(message, wParam, lParam, result);
}

MemoPeer::MemoPeer(ui::Memo& memo, HWND parent, FormContext& context) : TextBoxPeer(memo, context), memo_(memo) {
    const DWORD scroll = memo.verticalScrollBar() ? WS_VSCROLL : 0;
    create(parent, {.className = L"EDIT", .style = ES_MULTILINE | ES_AUTOVSCROLL | scroll, .exStyle = WS_EX_CLIENTEDGE});
    // The memo takes as many lines as it is given; the default limit is about 30000 characters.
    SendMessageW(hwnd(), EM_SETLIMITTEXT, 0, 0);
    applyReadOnly();
}

std::wstring MemoPeer::windowText() const {
    std::wstring text;
    for (const std::string& line : memo_.lines()) {
        if (&line != &memo_.lines().front()) text += kLineBreak;
        text += ::win32::Widen(line);
    }
    return text;
}

void MemoPeer::appendLastLine() {
    std::wstring added = memo_.lines().size() > 1 ? kLineBreak : L"";
    added += ::win32::Widen(memo_.lines().back());
    const int end = GetWindowTextLengthW(hwnd());
    SendMessageW(hwnd(), EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageW(hwnd(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
}

void MemoPeer::update(ui::Aspect aspect) {
    switch (aspect) {
        case ui::Aspect::Items: SetWindowTextW(hwnd(), windowText().c_str()); break;
        case ui::Aspect::ItemAdded: appendLastLine(); break;
        case ui::Aspect::Style:
            applyReadOnly();
            setStyle(WS_VSCROLL, memo_.verticalScrollBar() ? WS_VSCROLL : 0);
            ShowScrollBar(hwnd(), SB_VERT, memo_.verticalScrollBar() ? TRUE : FALSE);
            break;
        default: break;
    }
}

// A multi-line edit asks for every key, Tab and Escape included. A read-only memo has no use for
// them, and an editable one none for Tab and Escape: the form's keyboard navigation and its
// cancel button get them.
bool MemoPeer::handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_GETDLGCODE) return false;
    result = DefSubclassProc(hwnd(), message, wParam, lParam);
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    const bool navigation = key && key->message == WM_KEYDOWN && (key->wParam == VK_TAB || key->wParam == VK_ESCAPE);
    if (memo_.readOnly() || navigation) result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
    return true;
}

}  // namespace ui::win32
