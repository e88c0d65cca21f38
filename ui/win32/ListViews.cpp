/*
 * Shows a list's columns and rows in a report-mode list view that holds no cell text of its own.
 * The control is told only the number of rows and asks for each cell by notification, which is
 * answered straight from list_. The model therefore has to announce Columns or Items after a
 * change for the window to follow. Header clicks go the other way, to the model, and the sort
 * arrow follows with the next such update.
 */
#include "ui/win32/ListViews.h"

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
    ListView_SetExtendedListViewStyle(hwnd(), LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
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

// The list asks for each cell it draws or is asked for (LVM_GETITEMTEXTW included).
void ListViewPeer::giveCellText(NMLVDISPINFOW& info) const {
    if ((info.item.mask & LVIF_TEXT) == 0 || !info.item.pszText || info.item.cchTextMax <= 0) return;
    // Ending the buffer first makes a cell out of range, as in a row with fewer cells than
    // columns, show as empty.
    info.item.pszText[0] = L'\0';
    const auto& rows = list_.rows();
    if (info.item.iItem < 0 || static_cast<std::size_t>(info.item.iItem) >= rows.size()) return;
    const ui::ListRow& row = rows[static_cast<std::size_t>(info.item.iItem)];
    if (info.item.iSubItem < 0 || static_cast<std::size_t>(info.item.iSubItem) >= row.size()) return;
    const std::wstring text = ::win32::Widen(row[static_cast<std::size_t>(info.item.iSubItem)].text);
    // One place is kept for the terminator: with cchTextMax 4, the text 12345 is cut to 123.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(info.item.cchTextMax - 1));
    std::memcpy(info.item.pszText, text.data(), length * sizeof(wchar_t));
    info.item.pszText[length] = L'\0';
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
        default: return false;
    }
    result = 0;
    return true;
}

}  // namespace ui::win32
