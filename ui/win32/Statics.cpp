#include "ui/win32/Statics.h"

#include "ui/win32/Colors.h"
#include "ui/win32/WindowClass.h"
#include "ui/win32/WindowDc.h"
#include "win32/GdiSelection.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace ui::win32 {

namespace {

bool Contains(const ui::Rect& outer, const ui::Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

DWORD LabelStyle(const ui::Label& label) {
    return SS_NOTIFY | static_cast<DWORD>(label.wordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP);
}

// The answer to WM_CTLCOLORSTATIC for a control drawn on `background`.
LRESULT PaintOn(FormContext& context, WPARAM dc, ui::Color text, ui::Color background) {
    SetTextColor(reinterpret_cast<HDC>(dc), ToColorRef(text));
    SetBkColor(reinterpret_cast<HDC>(dc), ToColorRef(background));
    return reinterpret_cast<LRESULT>(context.brushOf(background));
}

const DRAWITEMSTRUCT* DrawRequest(UINT message, LPARAM lParam) {
    return message == WM_DRAWITEM ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam) : nullptr;
}

}  // namespace

ui::Color BackdropOf(const ui::Control& control) {
    const ui::Control* parent = control.parent();
    if (!parent) return control.color();
    const auto& siblings = parent->children();
    const auto self = std::find(siblings.begin(), siblings.end(), &control);
    for (auto below = std::make_reverse_iterator(self); below != siblings.rend(); ++below) {
        const auto* shape = dynamic_cast<const ui::Shape*>(*below);
        if (shape && shape->visible() && Contains(shape->bounds(), control.bounds())) return Shown(shape->brushColor(), COLOR_WINDOW);
    }
    return parent->color();
}

LabelPeer::LabelPeer(ui::Label& label, HWND parent, FormContext& context) : ControlWindow(label, context), label_(label) {
    create(parent, {.className = L"STATIC", .style = LabelStyle(label)});
}

void LabelPeer::update(ui::Aspect aspect) {
    if (aspect == ui::Aspect::Style) setStyle(SS_TYPEMASK | SS_NOTIFY, LabelStyle(label_));
}

bool LabelPeer::reflected(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED) {
        label_.click();
        result = 0;
        return true;
    }
    if (message == WM_CTLCOLORSTATIC) {
        const ui::Color background = label_.transparent() ? BackdropOf(label_) : label_.color();
        result = PaintOn(context(), wParam, Shown(label_.font().color, label_.link() ? COLOR_HOTLIGHT : COLOR_WINDOWTEXT),
                         background);
        return true;
    }
    return false;
}

bool LabelPeer::handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!label_.link()) return false;
    switch (message) {
        // Enter reaches the link itself rather than the form's default action.
        case WM_GETDLGCODE: {
            result = DefSubclassProc(hwnd(), message, wParam, lParam);
            const auto* key = reinterpret_cast<const MSG*>(lParam);
            if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) result |= DLGC_WANTMESSAGE;
            return true;
        }
        case WM_KEYDOWN:
            if (wParam != VK_RETURN && wParam != VK_SPACE) return false;
            label_.click();
            result = 0;
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd(), nullptr, TRUE);
            return false;
        case WM_PAINT:
            result = DefSubclassProc(hwnd(), message, wParam, lParam);
            drawFocus();
            return true;
        default: return false;
    }
}

void LabelPeer::drawFocus() {
    const bool cuesHidden = (SendMessageW(hwnd(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
    if (!hasFocus() || cuesHidden) return;
    const WindowDc dc(hwnd());
    RECT client{};
    GetClientRect(hwnd(), &client);
    DrawFocusRect(dc.get(), &client);
}

std::optional<long> LabelPeer::accessibleRole(long child) const {
    if (!label_.link() || child != CHILDID_SELF) return std::nullopt;
    return ROLE_SYSTEM_LINK;
}

std::optional<long> LabelPeer::accessibleState(long child) const {
    if (!label_.link() || child != CHILDID_SELF) return std::nullopt;
    return WindowStates(hwnd(), true) | STATE_SYSTEM_LINKED;
}

std::optional<std::wstring> LabelPeer::accessibleAction(long child) const {
    if (!label_.link() || child != CHILDID_SELF) return std::nullopt;
    return L"打开";
}

bool LabelPeer::doAccessibleAction(long child) {
    if (!label_.link() || child != CHILDID_SELF) return false;
    label_.click();
    return true;
}

BevelPeer::BevelPeer(ui::Bevel& bevel, HWND parent, FormContext& context) : ControlWindow(bevel, context), bevel_(bevel) {
    create(parent, {.className = L"STATIC", .style = SS_OWNERDRAW});
}

void BevelPeer::update(ui::Aspect aspect) {
    if (aspect == ui::Aspect::Style) InvalidateRect(hwnd(), nullptr, TRUE);
}

bool BevelPeer::reflected(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    const DRAWITEMSTRUCT* item = DrawRequest(message, lParam);
    if (!item) return false;
    RECT line = item->rcItem;
    FillRect(item->hDC, &line, context().brushOf(BackdropOf(bevel_)));
    DrawEdge(item->hDC, &line, EDGE_ETCHED, bevel_.shape() == ui::Bevel::Shape::TopLine ? BF_TOP : BF_LEFT);
    result = TRUE;
    return true;
}

ShapePeer::ShapePeer(ui::Shape& shape, HWND parent, FormContext& context) : ControlWindow(shape, context), shape_(shape) {
    create(parent, {.className = L"STATIC", .style = SS_OWNERDRAW});
}

// Transparent controls lying on the shape show its colour too, so they are drawn again with it.
void ShapePeer::update(ui::Aspect aspect) {
    if (aspect != ui::Aspect::Style && aspect != ui::Aspect::Coloring) return;
    const RECT place = context().placeOf(shape_);
    RedrawWindow(GetParent(hwnd()), &place, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool ShapePeer::reflected(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    const DRAWITEMSTRUCT* item = DrawRequest(message, lParam);
    if (!item) return false;
    const HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    FillRect(dc, &r, context().brushOf(BackdropOf(shape_)));
    const ::win32::GdiSelection selectedBrush(dc, context().brushOf(Shown(shape_.brushColor(), COLOR_WINDOW)));
    SetDCPenColor(dc, ToColorRef(Shown(ui::kBlack, COLOR_WINDOWTEXT)));
    const ::win32::GdiSelection selectedPen(dc, GetStockObject(DC_PEN));
    if (shape_.roundRect()) {
        // Corners a quarter of the shorter side: round enough to read as a rounded box at every size.
        const int corner = std::min(r.right - r.left, r.bottom - r.top) / 4;
        RoundRect(dc, r.left, r.top, r.right, r.bottom, corner, corner);
    } else {
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    result = TRUE;
    return true;
}

ImagePeer::ImagePeer(ui::Image& image, HWND parent, FormContext& context) : ControlWindow(image, context), image_(image) {
    create(parent, {.className = L"STATIC", .style = SS_ICON | SS_REALSIZECONTROL});
    loadIcon();
}

void ImagePeer::loadIcon() {
    RECT box{};
    GetClientRect(hwnd(), &box);
    ::win32::UniqueHicon icon(image_.iconId() == 0 ? nullptr
                                          : static_cast<HICON>(LoadImageW(ModuleInstance(), MAKEINTRESOURCEW(image_.iconId()),
                                                                          IMAGE_ICON, box.right, box.bottom, LR_DEFAULTCOLOR)));
    // The static shows the new icon before the old one is freed.
    SendMessageW(hwnd(), STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon.get()));
    icon_ = std::move(icon);
}

void ImagePeer::update(ui::Aspect aspect) {
    if (aspect == ui::Aspect::Style || aspect == ui::Aspect::Bounds) loadIcon();
}

bool ImagePeer::reflected(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_CTLCOLORSTATIC) return false;
    result = PaintOn(context(), wParam, image_.font().color, BackdropOf(image_));
    return true;
}

}  // namespace ui::win32
