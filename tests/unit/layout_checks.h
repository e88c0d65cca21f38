#pragma once
// What a user sees of a window's layout, read from the in-memory form: whether every shown
// control lies inside what holds it, whether shown neighbours overlap, and the order Tab takes.
// Tests hold a window to these instead of copying its layout table.

#include "ui/Form.h"

#include <string>
#include <vector>

namespace sorvex::test {

// The room a control's children are laid out in: the client area of a window, the whole of any
// other control.
inline ui::Size RoomOf(const ui::Control& holder) {
    if (const auto* form = dynamic_cast<const ui::Form*>(&holder)) return form->clientSize();
    return {holder.bounds().width, holder.bounds().height};
}

// A control's bounds in the client coordinates of its window.
inline ui::Rect OnWindow(const ui::Control& control) {
    ui::Rect place = control.bounds();
    for (const ui::Control* holder = control.parent(); holder && holder->parent(); holder = holder->parent()) {
        place.left += holder->bounds().left;
        place.top += holder->bounds().top;
    }
    return place;
}

inline bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// The names of the shown controls that reach outside the room of what holds them.
inline std::vector<std::string> OutsideWhatHoldsThem(const ui::Form& form) {
    std::vector<std::string> outside;
    for (const auto& control : form.controls()) {
        if (!control->visible() || !control->parent()) continue;
        const ui::Rect place = control->bounds();
        const ui::Size room = RoomOf(*control->parent());
        if (place.left < 0 || place.top < 0 || place.left + place.width > room.width ||
            place.top + place.height > room.height)
            outside.push_back(control->name());
    }
    return outside;
}

// "a / b" for every two shown controls of one holder that overlap. The pages of a tab control
// are shown one at a time, so they are no neighbours.
inline std::vector<std::string> OverlappingNeighbours(const ui::Form& form) {
    std::vector<std::string> pairs;
    for (const auto& control : form.controls()) {
        if (!control->visible()) continue;
        const auto& siblings = control->parent()->children();
        for (const ui::Control* other : siblings) {
            if (other == control.get()) break;  // each pair once
            const bool pages = other->kind() == ui::Kind::TabPage && control->kind() == ui::Kind::TabPage;
            if (!pages && other->visible() && Overlap(other->bounds(), control->bounds()))
                pairs.push_back(other->name() + " / " + control->name());
        }
    }
    return pairs;
}

// The controls Tab goes through from the window's first stop to its last, each container entered
// where it stands in the order.
inline void AppendTabStops(const ui::Form& form, const ui::Control& container, std::vector<const ui::Control*>& stops) {
    for (const ui::Control* control : form.tabOrder(container)) {
        if (control->children().empty()) {
            stops.push_back(control);
        } else {
            AppendTabStops(form, *control, stops);
        }
    }
}
inline std::vector<const ui::Control*> TabStops(const ui::Form& form) {
    std::vector<const ui::Control*> stops;
    AppendTabStops(form, form, stops);
    return stops;
}

inline std::vector<std::string> Names(const std::vector<const ui::Control*>& controls) {
    std::vector<std::string> names;
    for (const ui::Control* control : controls) names.push_back(control->name());
    return names;
}

// Whether `later` comes after `earlier` when the window is read left to right and top to bottom:
// it starts below it, or beside it on the right.
inline bool ReadsAfter(const ui::Control& earlier, const ui::Control& later) {
    const ui::Rect a = OnWindow(earlier);
    const ui::Rect b = OnWindow(later);
    const bool below = b.top >= a.top + a.height;
    const bool sameRow = b.top < a.top + a.height && a.top < b.top + b.height;
    return below || (sameRow && b.left >= a.left + a.width);
}

}  // namespace sorvex::test
