#include "ui/Control.h"

#include "ui/Form.h"

#include <algorithm>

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
}

void Control::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    changed(Aspect::Visible);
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

void Control::click() {
    if (usable() && showing()) fire(onClick);
}

void Control::mouseEnter() { fire(onMouseEnter); }

void Control::mouseLeave() { fire(onMouseLeave); }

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
