#include "ui/Control.h"

#include "ui/Form.h"

#include <algorithm>
#include <cmath>

namespace ui {

Control::Control(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}

Control::~Control() = default;

Form* Control::form() {
    Control* c = this;
    while (c->parent_) c = c->parent_;
    return c->kind_ == Kind::Form ? static_cast<Form*>(c) : nullptr;
}

void Control::changed(Aspect aspect) {
    if (peer_) peer_->changed(aspect);
}

void Control::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    changed(Aspect::Caption);
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    changed(Aspect::Enabled);
    if (Form* f = form(); f && f != this) f->keepFocusUsable();
}

void Control::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    changed(Aspect::Visible);
    if (Form* f = form(); f && f != this) f->keepFocusUsable();
}

bool Control::usable() const { return enabled_ && (!parent_ || parent_->usable()); }

bool Control::showing() const { return visible_ && (!parent_ || parent_->showing()); }

void Control::setBounds(Rect bounds) {
    if (bounds == bounds_) return;
    bounds_ = bounds;
    changed(Aspect::Bounds);
}

void Control::setFont(Font font) {
    if (font == font_) return;
    font_ = std::move(font);
    changed(Aspect::FontStyle);
}

void Control::setColor(Color color) {
    if (color == color_) return;
    color_ = color;
    changed(Aspect::Coloring);
}

void Control::setCursor(Cursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    changed(Aspect::MouseCursor);
}

void Control::setHint(std::string hint) {
    if (hint == hint_) return;
    hint_ = std::move(hint);
    changed(Aspect::Hint);
}

void Control::bringToFront() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        siblings.push_back(this);
    }
    changed(Aspect::ZOrder);
}

namespace {

double Channel(Color color, int shift) {
    const double value = static_cast<double>((color >> shift) & 0xFF) / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(Color color) { return 0.2126 * Channel(color, 0) + 0.7152 * Channel(color, 8) + 0.0722 * Channel(color, 16); }

}  // namespace

double ContrastRatio(Color a, Color b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

char MnemonicOf(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        const char next = caption[i + 1];
        if (next == '&') {
            ++i;
            continue;
        }
        return next >= 'a' && next <= 'z' ? static_cast<char>(next - 'a' + 'A') : next;
    }
    return 0;
}

void Control::setAccessibleName(std::string name) {
    if (name == accessibleName_) return;
    accessibleName_ = std::move(name);
    changed(Aspect::Accessible);
}

bool Control::focused() {
    Form* f = form();
    return f && f->focused() == this;
}

void Control::setFocus(Input input) {
    Form* f = form();
    if (!f || f == this || !usable() || !showing()) return;
    f->focusMoved(this, input);
    changed(Aspect::Focus);
}

void Control::click() {
    if (usable() && showing()) fire(onClick);
}

void Control::mouseEnter() {
    pointerInside_ = true;
    fire(onMouseEnter);
}

void Control::mouseLeave() {
    pointerInside_ = false;
    fire(onMouseLeave);
}

void Control::focusEnter(Input input) {
    Form* f = form();
    if (!f || f == this) return;
    f->focusMoved(this, input);
    fire(onFocusEnter);
}

void Control::focusLeave() {
    Form* f = form();
    if (f && f->focused() == this) f->focusMoved(nullptr, Input::Pointer);
    fire(onFocusLeave);
}

void Control::setPeer(std::unique_ptr<ControlPeer> peer) { peer_ = std::move(peer); }

void Control::fire(const Event& event) {
    if (!event) return;
    if (Form* f = form()) {
        f->dispatch(event);
    } else {
        event();
    }
}

}  // namespace ui
