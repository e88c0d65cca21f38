/*
 * Builds a form's controls from a layout table, owns them, and runs the form's focus, timers,
 * handlers and closing. Controls live in one flat list in layout order, while parent and child
 * pointers form the tree over it. Events pass through dispatch(), which catches exceptions and
 * counts nesting, so that a close() made inside a handler takes effect after the outermost one
 * returns. Without a native peer the form moves the focus itself, and advanceTime() drives the
 * timers.
 */
#include "ui/Form.h"

#include <algorithm>

namespace ui {

namespace {

std::unique_ptr<Control> MakeControl(Kind kind, std::string name) {
    switch (kind) {
        case Kind::Button: return std::make_unique<Button>(std::move(name));
        case Kind::OwnerDrawButton: return std::make_unique<OwnerDrawButton>(std::move(name));
        case Kind::Label: return std::make_unique<Label>(std::move(name));
        case Kind::Edit: return std::make_unique<Edit>(std::move(name));
        case Kind::Memo: return std::make_unique<Memo>(std::move(name));
        case Kind::GroupBox: return std::make_unique<GroupBox>(std::move(name));
        case Kind::Panel: return std::make_unique<Panel>(std::move(name));
        case Kind::Bevel: return std::make_unique<Bevel>(std::move(name));
        case Kind::Shape: return std::make_unique<Shape>(std::move(name));
        case Kind::Image: return std::make_unique<Image>(std::move(name));
        case Kind::CheckListBox: return std::make_unique<CheckListBox>(std::move(name));
        case Kind::ProgressBar: return std::make_unique<ProgressBar>(std::move(name));
        case Kind::TabControl: return std::make_unique<TabControl>(std::move(name));
        case Kind::TabPage: return std::make_unique<TabPage>(std::move(name));
        case Kind::Chart: return std::make_unique<Chart>(std::move(name));
        case Kind::ListView: return std::make_unique<ListView>(std::move(name));
        case Kind::Form: break;
    }
    throw std::logic_error("a form cannot be laid out inside a form");
}

// The frame Windows draws around a client area at 96 dpi, for forms without a native window.
Size HeadlessFrame(BorderStyle style) { return style == BorderStyle::Single ? Size{6, 29} : Size{16, 39}; }

}  // namespace

// The form keeps a plain pointer to the timer, which the destructor takes out again, so the form
// must outlive its timers.
Timer::Timer(Form& owner, int intervalMs) : owner_(owner), interval_(intervalMs) { owner_.addTimer(this); }

Timer::~Timer() { owner_.removeTimer(this); }

void Timer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Both starting and stopping discard the time counted so far. Enabling a timer that already
    // runs returns above and does not restart its interval.
    elapsed_ = 0;
    if (FormPeer* peer = owner_.formPeer()) peer->timerChanged(*this);
}

void Timer::tick() {
    if (enabled_ && onTimer) owner_.dispatch(onTimer);
}

Form::Form(Application& application, std::string name, Size clientSize, std::span<const LayoutRow> layout)
    : Control(Kind::Form, std::move(name)), application_(application), clientSize_(clientSize) {
    setVisible(false);
    for (const LayoutRow& row : layout) {
        auto made = MakeControl(row.kind, std::string(row.name));
        // Looks only among the controls made so far, so a parent's row must come before its
        // children's. An empty parent name means the form itself.
        Control* parent = row.parent.empty() ? this : find(row.parent);
        if (!parent) throw std::logic_error("parent " + std::string(row.parent) + " is laid out after its child");
        made->bounds_ = row.bounds;
        made->caption_ = std::string(row.text);
        made->tabOrder_ = row.tabOrder;
        made->parent_ = parent;
        parent->children_.push_back(made.get());
        controls_.push_back(std::move(made));
    }
    application_.forms_.push_back(this);
    // Comes last, so the platform is handed a form whose tree, captions and bounds are complete.
    realize();
}

Form::~Form() {
    auto& live = application_.forms_;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (application_.mainForm_ == this) application_.mainForm_ = nullptr;
    // Child windows go before their parent window.
    while (!controls_.empty()) controls_.pop_back();
    // Left to the base class, the peer would be destroyed only after the form's own members were
    // gone.
    setPeer(nullptr);
}

Control* Form::find(std::string_view name) {
    for (auto& c : controls_)
        if (c->name() == name) return c.get();
    return nullptr;
}

std::vector<Control*> Form::tabOrder(const Control& container) const {
    std::vector<Control*> result;
    // A negative tab order takes a control out of the sequence, and a container with one takes
    // everything inside it out too.
    for (Control* child : container.children())
        if (child->tabOrder() >= 0) result.push_back(child);
    std::stable_sort(result.begin(), result.end(), [](Control* a, Control* b) { return a->tabOrder() < b->tabOrder(); });
    return result;
}

namespace {

bool IsContainer(const Control& control) {
    return control.kind() == Kind::GroupBox || control.kind() == Kind::Panel || control.kind() == Kind::TabPage;
}

bool Reachable(const Control& control) { return control.usable() && control.showing(); }

void AppendTabStops(const Form& form, const Control& container, std::vector<Control*>& stops) {
    for (Control* control : form.tabOrder(container)) {
        // A container is not a stop itself; its contents take its place in the order.
        if (IsContainer(*control)) AppendTabStops(form, *control, stops);
        else stops.push_back(control);
    }
}

}  // namespace

std::vector<Control*> Form::tabStops() const {
    std::vector<Control*> stops;
    AppendTabStops(*this, *this, stops);
    return stops;
}

void Form::focusMoved(Control* control, Input input) {
    focused_ = control;
    focusInput_ = input;
}

void Form::keepFocusUsable() {
    // With a native peer the form leaves the focus alone here.
    if (!focused_ || formPeer() || Reachable(*focused_)) return;
    const std::vector<Control*> stops = tabStops();
    const auto at = std::find(stops.begin(), stops.end(), focused_);
    Control* next = nullptr;
    for (std::size_t step = 1; step <= stops.size() && !next; ++step) {
        const std::size_t start = at == stops.end() ? 0 : static_cast<std::size_t>(at - stops.begin());
        // Goes round the stops from the one after the focus: with four stops and the focus on
        // index 2 it tries 3, 0, 1 and then 2. If none is reachable the form ends up without a
        // focus.
        Control* candidate = stops[(start + step) % stops.size()];
        if (Reachable(*candidate)) next = candidate;
    }
    focusMoved(next, Input::Pointer);
}

bool Form::pressMnemonic(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    std::vector<Control*> owners;
    for (const auto& c : controls_)
        if (MnemonicOf(c->caption()) == letter && Reachable(*c)) owners.push_back(c.get());
    if (owners.empty()) return false;
    const std::vector<Control*> stops = tabStops();
    // A control that is not a stop gets the position past the last one, so it sorts behind those
    // that are.
    const auto stopOf = [&](const Control* c) { return std::find(stops.begin(), stops.end(), c) - stops.begin(); };
    if (owners.size() > 1) {
        std::stable_sort(owners.begin(), owners.end(), [&](Control* a, Control* b) { return stopOf(a) < stopOf(b); });
        const auto now = std::find(owners.begin(), owners.end(), focused_);
        // When several controls share a letter, each press only moves the focus to the next and
        // clicks nothing. After the last one, or with the focus elsewhere, it starts again at the
        // first.
        Control* next = now == owners.end() || now + 1 == owners.end() ? owners.front() : *(now + 1);
        next->setFocus(Input::Keyboard);
        return true;
    }
    Control* owner = owners.front();
    if (owner->kind() == Kind::Button || owner->kind() == Kind::OwnerDrawButton) {
        owner->setFocus(Input::Keyboard);
        owner->click();
        return true;
    }
    // A label or a group names what it lays out next: the first stop after it in the layout.
    const auto at = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) { return c.get() == owner; });
    // Starts at the owner itself, so a control that is a stop and has its own letter takes the
    // focus directly.
    for (auto c = at; c != controls_.end(); ++c) {
        if (std::find(stops.begin(), stops.end(), c->get()) == stops.end() || !Reachable(**c)) continue;
        (*c)->setFocus(Input::Keyboard);
        break;
    }
    return true;
}

Size Form::outerSize() const {
    if (const FormPeer* peer = formPeer()) return peer->outerSize();
    // A 300 x 200 client area with a Single border gives 306 x 229.
    const Size frame = HeadlessFrame(borderStyle_);
    return {clientSize_.width + frame.width, clientSize_.height + frame.height};
}

void Form::setBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    changed(Aspect::Style);
}

void Form::setMaximizeBox(bool on) {
    maximizeBox_ = on;
    changed(Aspect::Style);
}

void Form::setPlacement(Placement placement) {
    placement_ = placement;
    changed(Aspect::Style);
}

void Form::setAppWindow(bool on) {
    appWindow_ = on;
    changed(Aspect::Style);
}

void Form::setShowHints(bool on) {
    showHints_ = on;
    changed(Aspect::Style);
}

void Form::createOnce() {
    if (created_) return;
    // Set before onCreated() runs, so a show() from in there does not run it a second time.
    created_ = true;
    onCreated();
}

void Form::show() {
    createOnce();
    closed_ = false;
    setVisible(true);
}

// Unlike close() this leaves closed_ alone, so a modal form that is merely hidden does not count
// as closed.
void Form::hide() { setVisible(false); }

void Form::showModal() {
    createOnce();
    closed_ = false;
    closeRequested_ = false;
    std::vector<Form*> disabled;
    for (Form* other : application_.forms()) {
        // Only forms that are enabled now are disabled and noted. One that an outer modal form has
        // already disabled must stay so when this one ends.
        if (other != this && other->visible() && other->enabled()) {
            other->setEnabled(false);
            disabled.push_back(other);
        }
    }
    setVisible(true);
    if (FormPeer* peer = formPeer()) {
        peer->runModal();
    } else {
        application_.platform().runInMemory(*this);
    }
    // The loop can also end without a close(); the form is then closed here.
    if (!closed_) finishClose();
    for (Form* other : disabled) other->setEnabled(true);
}

void Form::close() {
    closeRequested_ = true;
    // Inside a handler the request is only noted, and dispatch() completes it. The rest of the
    // handler therefore still runs with the form open.
    if (!inHandler()) finishClose();
}

void Form::finishClose() {
    closeRequested_ = false;
    closed_ = true;
    setVisible(false);
}

void Form::pressEscape() {
    for (auto& c : controls_) {
        const auto* button = dynamic_cast<const Button*>(c.get());
        if (button && button->cancel()) {
            // The search ends at the first cancel button in layout order, even if that one is
            // disabled and its click does nothing.
            c->click();
            return;
        }
    }
}

void Form::advanceTime(int ms) {
    for (int t = 0; t < ms; ++t) {
        // Works on a copy because a handler may add a timer, which would upset the loop; the new
        // one counts from the next millisecond.
        const auto due = timers_;
        for (Timer* timer : due) {
            // Time moves in steps of 1 ms, so timers fire in their true order. An interval of 250
            // fires four times in 1000 ms, at 250, 500, 750 and 1000.
            if (timer->enabled_ && ++timer->elapsed_ >= timer->interval_) {
                timer->elapsed_ = 0;
                timer->tick();
            }
        }
    }
}

FormPeer* Form::formPeer() const { return dynamic_cast<FormPeer*>(peer()); }

void Form::realize() {
    if (!peer()) setPeer(application_.platform().realize(*this));
}

void Form::dispatch(const Event& event) {
    ++handlerDepth_;
    try {
        event();
    } catch (const std::exception& e) {
        application_.platform().reportError(*this, e.what());
    } catch (...) {
        application_.platform().reportError(*this, "unknown error");
    }
    --handlerDepth_;
    // Reached after a failed handler too, since the exceptions are caught above. A nested handler
    // leaves the depth above 0, so the close waits for the outer one.
    if (handlerDepth_ == 0 && closeRequested_ && !closed_) finishClose();
}

void Form::addTimer(Timer* timer) { timers_.push_back(timer); }

void Form::removeTimer(Timer* timer) { timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end()); }

}  // namespace ui
