#pragma once
// What a control of ours tells a screen reader (Active Accessibility). A window answers
// WM_GETOBJECT for its client area with an IAccessible of its own, which says what the control
// adds (a name, a description, a role, checked states, items as children) and leaves everything
// else to the system's proxy of the window, so a control keeps what the system knows of it.

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <oleacc.h>

#include <optional>
#include <string>

namespace ui::win32 {

inline void ReleaseInterface(IUnknown* object) { object->Release(); }
template <typename Interface>
using UniqueInterface = ::win32::UniqueAny<Interface*, &ReleaseInterface>;

// A control's own answers. Children are the control's items, numbered from 1 as Active
// Accessibility numbers them; 0 (CHILDID_SELF) is the control itself. An empty answer leaves the
// question to the system's proxy.
class AccessibleSource {
public:
    virtual ~AccessibleSource() = default;
    virtual std::optional<std::wstring> accessibleName(long child) const = 0;
    virtual std::optional<std::wstring> accessibleDescription(long) const { return std::nullopt; }
    virtual std::optional<long> accessibleRole(long) const { return std::nullopt; }
    virtual std::optional<long> accessibleState(long) const { return std::nullopt; }
    virtual std::optional<std::wstring> accessibleAction(long) const { return std::nullopt; }
    // What a screen reader's "press" does; false when the control has nothing to do.
    virtual bool doAccessibleAction(long) { return false; }

    // Items: none, unless a control has them.
    virtual long itemCount() const { return 0; }
    // In screen coordinates; nothing for an item out of view.
    virtual std::optional<RECT> itemRect(long) const { return std::nullopt; }
    // The item under a point of the screen, the caret's, the selected one; 0 for none.
    virtual long itemAt(POINT) const { return 0; }
    virtual long focusedItem() const { return 0; }
    virtual long selectedItem() const { return 0; }
    // accSelect's flags (SELFLAG_...); false when the item cannot take them.
    virtual bool selectItem(long, long) { return false; }
};

// The window's answer to WM_GETOBJECT, made on the first question and cut off from the control
// when the window goes: a screen reader may hold the object longer than the window lives.
class AccessibleServer {
public:
    explicit AccessibleServer(AccessibleSource& source) : source_(source) {}
    AccessibleServer(const AccessibleServer&) = delete;
    AccessibleServer& operator=(const AccessibleServer&) = delete;
    ~AccessibleServer();

    // True (with `result` set) when the message asks for the client area's object.
    bool answer(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    AccessibleSource& source_;
    UniqueInterface<IAccessible> object_;
};

// Tells listening screen readers what changed: EVENT_OBJECT_NAMECHANGE, _STATECHANGE, _FOCUS,
// _SELECTION ... for the client area (child 0) or one of its items.
void NotifyAccessible(DWORD event, HWND window, long child = CHILDID_SELF);

// The state bits every control shares: unavailable while disabled, invisible while hidden,
// focusable and focused as its window is.
long WindowStates(HWND window, bool focusable);

}  // namespace ui::win32
