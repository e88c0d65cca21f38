#include "ui/win32/Accessible.h"

#include "win32/ChildVariant.h"

#include <atomic>
#include <memory>

namespace ui::win32 {

namespace {

// Our answer to one question, or the system proxy's when we have none.
class AccessibleObject final : public IAccessible {
public:
    AccessibleObject(HWND window, AccessibleSource& source) : window_(window), source_(&source) {
        CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(standard_.put()));
    }
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    void disconnect() {
        source_ = nullptr;
        standard_.reset();
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, __uuidof(IAccessible))) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    // COM counts the references: the last Release frees the object.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) std::unique_ptr<AccessibleObject> last(this);
        return left;
    }

    // IDispatch: screen readers call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return forward([&](IAccessible* s) { return s->get_accParent(parent); });
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        if (!source_) return CO_E_OBJNOTCONNECTED;
        if (const long items = source_->itemCount(); items > 0) {
            *count = items;
            return S_OK;
        }
        return forward([&](IAccessible* s) { return s->get_accChildCount(count); });
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (isItem(child)) return S_FALSE;  // an item is a simple element of this object
        return forward([&](IAccessible* s) { return s->get_accChild(child, object); });
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return text(child, name, &AccessibleSource::accessibleName,
                    [&](IAccessible* s) { return s->get_accName(child, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return forward([&](IAccessible* s) { return s->get_accValue(child, value); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return text(child, description, &AccessibleSource::accessibleDescription,
                    [&](IAccessible* s) { return s->get_accDescription(child, description); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return number(child, role, &AccessibleSource::accessibleRole,
                      [&](IAccessible* s) { return s->get_accRole(child, role); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return number(child, state, &AccessibleSource::accessibleState,
                      [&](IAccessible* s) { return s->get_accState(child, state); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return forward([&](IAccessible* s) { return s->get_accHelp(child, help); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return forward([&](IAccessible* s) { return s->get_accHelpTopic(file, child, topic); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return forward([&](IAccessible* s) { return s->get_accKeyboardShortcut(child, shortcut); });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        if (!hasItems()) return forward([&](IAccessible* s) { return s->get_accFocus(focus); });
        VariantInit(focus);
        if (GetFocus() != window_) return S_FALSE;
        *focus = ::win32::ChildVariant(source_->focusedItem());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        if (!hasItems()) return forward([&](IAccessible* s) { return s->get_accSelection(selection); });
        VariantInit(selection);
        const long item = source_->selectedItem();
        if (item == 0) return S_FALSE;
        *selection = ::win32::ChildVariant(item);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return text(child, action, &AccessibleSource::accessibleAction,
                    [&](IAccessible* s) { return s->get_accDefaultAction(child, action); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (isItem(child)) return source_->selectItem(child.lVal, flags) ? S_OK : E_INVALIDARG;
        return forward([&](IAccessible* s) { return s->accSelect(flags, child); });
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!isItem(child)) return forward([&](IAccessible* s) { return s->accLocation(left, top, width, height, child); });
        if (!left || !top || !width || !height) return E_POINTER;
        const std::optional<RECT> place = source_->itemRect(child.lVal);
        if (!place) return S_FALSE;
        *left = place->left;
        *top = place->top;
        *width = place->right - place->left;
        *height = place->bottom - place->top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        if (!hasItems() || start.vt != VT_I4) return forward([&](IAccessible* s) { return s->accNavigate(direction, start, end); });
        const long items = source_->itemCount();
        const long from = start.lVal;
        long to = 0;
        if (from == CHILDID_SELF) {
            if (direction == NAVDIR_FIRSTCHILD) to = 1;
            else if (direction == NAVDIR_LASTCHILD) to = items;
            else return forward([&](IAccessible* s) { return s->accNavigate(direction, start, end); });
        } else if (from >= 1 && from <= items) {
            if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) to = from + 1;
            else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP) to = from - 1;
        } else {
            return E_INVALIDARG;
        }
        VariantInit(end);
        if (to < 1 || to > items) return S_FALSE;
        *end = ::win32::ChildVariant(to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        if (!hasItems()) return forward([&](IAccessible* s) { return s->accHitTest(x, y, hit); });
        RECT client{};
        GetClientRect(window_, &client);
        MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        VariantInit(hit);
        if (!PtInRect(&client, POINT{x, y})) return S_FALSE;
        *hit = ::win32::ChildVariant(source_->itemAt(POINT{x, y}));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!source_) return CO_E_OBJNOTCONNECTED;
        if (child.vt == VT_I4 && source_->doAccessibleAction(child.lVal)) return S_OK;
        return forward([&](IAccessible* s) { return s->accDoDefaultAction(child); });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return forward([&](IAccessible* s) { return s->put_accValue(child, value); });
    }

private:
    bool hasItems() const { return source_ && source_->itemCount() > 0; }
    bool isItem(const VARIANT& child) const {
        return hasItems() && child.vt == VT_I4 && child.lVal >= 1 && child.lVal <= source_->itemCount();
    }

    template <typename Ask>
    HRESULT forward(Ask ask) {
        if (!source_) return CO_E_OBJNOTCONNECTED;
        return standard_ ? ask(standard_.get()) : DISP_E_MEMBERNOTFOUND;
    }

    using TextAnswer = std::optional<std::wstring> (AccessibleSource::*)(long) const;
    template <typename Ask>
    HRESULT text(const VARIANT& child, BSTR* out, TextAnswer answer, Ask ask) {
        if (!out) return E_POINTER;
        if (!source_) return CO_E_OBJNOTCONNECTED;
        *out = nullptr;
        if (child.vt != VT_I4) return E_INVALIDARG;
        // A text is made in our own code, which may throw; nothing may unwind into the caller's.
        try {
            if (const std::optional<std::wstring> own = (source_->*answer)(child.lVal)) {
                if (own->empty()) return S_FALSE;
                *out = SysAllocString(own->c_str());
                return *out ? S_OK : E_OUTOFMEMORY;
            }
        } catch (...) {
            return E_FAIL;
        }
        return forward(ask);
    }

    using NumberAnswer = std::optional<long> (AccessibleSource::*)(long) const;
    template <typename Ask>
    HRESULT number(const VARIANT& child, VARIANT* out, NumberAnswer answer, Ask ask) {
        if (!out) return E_POINTER;
        if (!source_) return CO_E_OBJNOTCONNECTED;
        if (child.vt != VT_I4) return E_INVALIDARG;
        if (const std::optional<long> own = (source_->*answer)(child.lVal)) {
            *out = ::win32::ChildVariant(*own);
            return S_OK;
        }
        return forward(ask);
    }

    std::atomic<ULONG> references_ = 1;
    HWND window_;
    AccessibleSource* source_;
    UniqueInterface<IAccessible> standard_;
};

}  // namespace

AccessibleServer::~AccessibleServer() {
    if (object_) static_cast<AccessibleObject*>(object_.get())->disconnect();
}

bool AccessibleServer::answer(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return false;
    if (!object_) object_.reset(std::make_unique<AccessibleObject>(window, source_).release());
    result = LresultFromObject(__uuidof(IAccessible), wParam, object_.get());
    return true;
}

void NotifyAccessible(DWORD event, HWND window, long child) { NotifyWinEvent(event, window, OBJID_CLIENT, child); }

long WindowStates(HWND window, bool focusable) {
    long state = 0;
    if (!IsWindowEnabled(window)) state |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowVisible(window)) state |= STATE_SYSTEM_INVISIBLE;
    if (focusable) state |= STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == window) state |= STATE_SYSTEM_FOCUSED;
    return state;
}

}  // namespace ui::win32
