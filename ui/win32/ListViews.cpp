#include "ui/win32/ListViews.h"

#include "win32/GdiSelection.h"
#include "win32/Utf16.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ui::win32 {

ListViewPeer::ListViewPeer(ui::ListView& list, HWND parent, FormContext& context)
    : ControlWindow(list, context), list_(list) {
    create(parent, {.className = WC_LISTVIEWW,
                    .style = LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                    .exStyle = WS_EX_CLIENTEDGE});
    ListView_SetExtendedListViewStyle(hwnd(), LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
    fillColumns();
    showRows();
}

void ListViewPeer::fillColumns() {
    // Deleting a column moves the rest down by one, so removing index 0 until the call fails
    // empties the header.
    while (ListView_DeleteColumn(hwnd(), 0)) {
    }
    int index = 0;
    for (const ui::ListColumn& column : list_.columns()) {
        std::wstring caption = ::win32::Widen(column.caption);
        LVCOLUMNW entry{};
        entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        // Figures line up on the right; the first column of a list view is always left-aligned.
        entry.fmt = column.numeric && index > 0 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        entry.cx = scale(column.width);
        // The structure takes a writable pointer, hence the local copy, which has to live until
        // the message below returns.
        entry.pszText = caption.data();
        SendMessageW(hwnd(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&entry));
        ++index;
    }
    markSortColumn();
}

void ListViewPeer::showRows() {
    // The row count may be unchanged while the cells differ, so the repaint below makes the
    // control ask again for those in view.
    ListView_SetItemCountEx(hwnd(), static_cast<int>(list_.rows().size()), 0);
    markSortColumn();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

// Each format is read first and written back with only the arrow bits changed, so the alignment
// set by fillColumns() survives. A sort column that matches no index leaves every header without
// an arrow.
void ListViewPeer::markSortColumn() {
    const HWND header = ListView_GetHeader(hwnd());
    const int count = static_cast<int>(list_.columns().size());
    for (int i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        if (!Header_GetItem(header, i, &item)) continue;
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == list_.sortColumn()) item.fmt |= list_.sortDescending() ? HDF_SORTDOWN : HDF_SORTUP;
        Header_SetItem(header, i, &item);
    }
}

namespace {

void CopyInto(const std::wstring& text, wchar_t* buffer, int capacity) {
    if (!buffer || capacity <= 0) return;
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
    std::memcpy(buffer, text.data(), length * sizeof(wchar_t));
    buffer[length] = L'\0';
}

bool PathColumn(const ui::ListView& list, int column) {
    return column >= 0 && static_cast<std::size_t>(column) < list.columns().size() &&
           list.columns()[static_cast<std::size_t>(column)].path;
}

}  // namespace

std::wstring ListViewPeer::cellText(int row, int column) const {
    const auto& rows = list_.rows();
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return {};
    const ui::ListRow& cells = rows[static_cast<std::size_t>(row)];
    if (column < 0 || static_cast<std::size_t>(column) >= cells.size()) return {};
    return ::win32::Widen(cells[static_cast<std::size_t>(column)].text);
}

// The list asks for each cell it draws or is asked for (LVM_GETITEMTEXTW included).
void ListViewPeer::giveCellText(NMLVDISPINFOW& info) const {
    if ((info.item.mask & LVIF_TEXT) == 0) return;
    CopyInto(cellText(info.item.iItem, info.item.iSubItem), info.item.pszText, info.item.cchTextMax);
}

// The tooltip of a row is its whole first cell.
void ListViewPeer::giveTip(NMLVGETINFOTIPW& tip) const {
    const bool paths = !list_.columns().empty() && list_.columns().front().path;
    if (paths) CopyInto(cellText(tip.iItem, 0), tip.pszText, tip.cchTextMax);
}

LRESULT ListViewPeer::customDraw(NMLVCUSTOMDRAW& draw) const {
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            if (!PathColumn(list_, draw.iSubItem)) return CDRF_DODEFAULT;
            drawPathCell(draw);
            return CDRF_SKIPDEFAULT;
        default: return CDRF_DODEFAULT;
    }
}

// The cell as the list draws it, but cut in the middle: DT_PATH_ELLIPSIS keeps the last name.
void ListViewPeer::drawPathCell(NMLVCUSTOMDRAW& draw) const {
    const int row = static_cast<int>(draw.nmcd.dwItemSpec);
    RECT cell{};
    ListView_GetSubItemRect(hwnd(), row, draw.iSubItem, LVIR_LABEL, &cell);
    const bool selected = ListView_GetItemState(hwnd(), row, LVIS_SELECTED) != 0;
    const bool focused = GetFocus() == hwnd();
    const int background = selected ? (focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : COLOR_WINDOW;
    const int text = selected ? (focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT) : COLOR_WINDOWTEXT;
    RECT full = cell;
    if (draw.iSubItem == 0) ListView_GetItemRect(hwnd(), row, &full, LVIR_BOUNDS);
    full.right = cell.right;
    FillRect(draw.nmcd.hdc, &full, GetSysColorBrush(background));
    SetBkMode(draw.nmcd.hdc, TRANSPARENT);
    SetTextColor(draw.nmcd.hdc, GetSysColor(text));
    const ::win32::GdiSelection selectedFont(draw.nmcd.hdc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd(), WM_GETFONT, 0, 0)));
    std::wstring path = cellText(row, draw.iSubItem);
    RECT textRect = cell;
    InflateRect(&textRect, -scale(4), 0);
    DrawTextW(draw.nmcd.hdc, path.data(), static_cast<int>(path.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);
}

// Ctrl and a column's number sort by it, as a click on its header does; the names of the keys
// are the list's description.
std::optional<std::wstring> ListViewPeer::accessibleDescription(long child) const {
    if (child != CHILDID_SELF) return ::win32::Widen(list_.rowDescription(static_cast<int>(child - 1)));
    if (list_.columns().size() < 2) return ControlWindow::accessibleDescription(child);
    return L"按 Ctrl+1 至 Ctrl+" + std::to_wstring(std::min<std::size_t>(list_.columns().size(), 9)) +
           L" 按对应的列排序，再按一次反过来排序。";
}

std::optional<std::wstring> ListViewPeer::accessibleName(long child) const {
    if (child == CHILDID_SELF) return ControlWindow::accessibleName(child);
    return cellText(static_cast<int>(child - 1), 0);
}

std::optional<long> ListViewPeer::accessibleRole(long child) const {
    return child == CHILDID_SELF ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
}

std::optional<long> ListViewPeer::accessibleState(long child) const {
    long state = WindowStates(hwnd(), true);
    if (child == CHILDID_SELF) return state;
    state = (state & ~STATE_SYSTEM_FOCUSED) | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_READONLY;
    const int row = static_cast<int>(child - 1);
    const UINT own = ListView_GetItemState(hwnd(), row, LVIS_SELECTED | LVIS_FOCUSED);
    if (own & LVIS_SELECTED) state |= STATE_SYSTEM_SELECTED;
    if ((own & LVIS_FOCUSED) && hasFocus()) state |= STATE_SYSTEM_FOCUSED;
    if (!itemRect(child)) state |= STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE;
    return state;
}

std::optional<RECT> ListViewPeer::itemRect(long child) const {
    RECT row{};
    RECT client{};
    RECT shown{};
    if (!ListView_GetItemRect(hwnd(), static_cast<int>(child - 1), &row, LVIR_BOUNDS)) return std::nullopt;
    GetClientRect(hwnd(), &client);
    if (!IntersectRect(&shown, &row, &client)) return std::nullopt;
    MapWindowPoints(hwnd(), nullptr, reinterpret_cast<POINT*>(&row), 2);
    return row;
}

long ListViewPeer::itemAt(POINT screen) const {
    LVHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(hwnd(), &hit.pt);
    return ListView_HitTest(hwnd(), &hit) + 1;
}

bool ListViewPeer::selectItem(long child, long flags) {
    const int row = static_cast<int>(child - 1);
    if (flags & SELFLAG_TAKEFOCUS) SetFocus(hwnd());
    if (flags & SELFLAG_TAKESELECTION) ListView_SetItemState(hwnd(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return true;
}

bool ListViewPeer::handle(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_KEYDOWN || !(GetKeyState(VK_CONTROL) & 0x8000) || wParam < '1' || wParam > '9') return false;
    list_.userClickHeader(static_cast<int>(wParam - '1'));
    result = 0;
    return true;
}

void ListViewPeer::update(ui::Aspect aspect) {
    switch (aspect) {
        case ui::Aspect::Columns: fillColumns(); break;
        case ui::Aspect::Items: showRows(); break;
        default: break;
    }
}

bool ListViewPeer::reflected(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message != WM_NOTIFY) return false;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    switch (header->code) {
        case LVN_GETDISPINFOW: giveCellText(*reinterpret_cast<NMLVDISPINFOW*>(lParam)); break;
        case LVN_COLUMNCLICK: list_.userClickHeader(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem); break;
        case LVN_GETINFOTIPW: giveTip(*reinterpret_cast<NMLVGETINFOTIPW*>(lParam)); break;
        case NM_CUSTOMDRAW: result = customDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam)); return true;
        default: return false;
    }
    result = 0;
    return true;
}

}  // namespace ui::win32
