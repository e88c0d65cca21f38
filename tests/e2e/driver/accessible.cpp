#include "driver/accessible.h"

#include "driver/text.h"
#include "win32/ChildVariant.h"

#include <algorithm>
#include <iterator>

namespace e2e {

namespace {

void Release(IAccessible* object) {
    if (object) object->Release();
}

// The client object of a window, held for one call.
class ClientObject {
public:
    explicit ClientObject(HWND window) {
        if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&object_))) ||
            !object_)
            throw Error("the window serves no accessible object");
    }
    ClientObject(const ClientObject&) = delete;
    ClientObject& operator=(const ClientObject&) = delete;
    ~ClientObject() { Release(object_); }
    IAccessible* operator->() const { return object_; }
    IAccessible* get() const { return object_; }

private:
    IAccessible* object_ = nullptr;
};

// A BSTR answer as UTF-8; empty when there is none.
template <typename Ask>
std::string TextOf(Ask ask) {
    BSTR text = nullptr;
    const HRESULT result = ask(&text);
    std::string narrowed = SUCCEEDED(result) && text ? narrow(std::wstring(text, SysStringLen(text))) : std::string();
    SysFreeString(text);
    return narrowed;
}

long NumberOf(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, VARIANT*), long child) {
    VARIANT answer;
    VariantInit(&answer);
    const HRESULT result = (object->*ask)(win32::ChildVariant(child), &answer);
    const long value = SUCCEEDED(result) && answer.vt == VT_I4 ? answer.lVal : 0;
    VariantClear(&answer);
    return value;
}

AccessibleFacts FactsOf(IAccessible* object, long child) {
    const VARIANT id = win32::ChildVariant(child);
    return {TextOf([&](BSTR* t) { return object->get_accName(id, t); }),
            TextOf([&](BSTR* t) { return object->get_accDescription(id, t); }),
            TextOf([&](BSTR* t) { return object->get_accDefaultAction(id, t); }),
            NumberOf(object, &IAccessible::get_accRole, child), NumberOf(object, &IAccessible::get_accState, child)};
}

std::vector<AccessibleEvents::Seen>& Heard() {
    static std::vector<AccessibleEvents::Seen> heard;
    return heard;
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (object != OBJID_CLIENT) return;
    long state = 0;
    IAccessible* source = nullptr;
    VARIANT id;
    VariantInit(&id);
    if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(child), &source, &id)) && source) {
        VARIANT answer;
        VariantInit(&answer);
        if (SUCCEEDED(source->get_accState(id, &answer)) && answer.vt == VT_I4) state = answer.lVal;
        VariantClear(&answer);
        source->Release();
    }
    VariantClear(&id);
    Heard().push_back({event, window, child, state});
}

bool Matches(const AccessibleEvents::Seen& seen, DWORD event, HWND window, long child) {
    return seen.event == event && seen.window == window && seen.child == child;
}

// Handles what has come for this thread: the hook's events arrive with its messages.
void PumpHere() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

ComApartment::ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

ComApartment::~ComApartment() { CoUninitialize(); }

AccessibleFacts accessibleOf(HWND window) {
    const ClientObject object(window);
    return FactsOf(object.get(), CHILDID_SELF);
}

std::vector<AccessibleFacts> accessibleItems(HWND window) {
    const ClientObject object(window);
    long count = 0;
    if (FAILED(object->get_accChildCount(&count))) throw Error("the object does not count its children");
    std::vector<AccessibleFacts> items;
    for (long child = 1; child <= count; ++child) {
        IDispatch* own = nullptr;
        // An item is a child without an object of its own.
        if (object->get_accChild(win32::ChildVariant(child), &own) == S_OK && own) {
            own->Release();
            continue;
        }
        items.push_back(FactsOf(object.get(), child));
    }
    return items;
}

long accessibleFocus(HWND window) {
    const ClientObject object(window);
    VARIANT focus;
    VariantInit(&focus);
    if (FAILED(object->get_accFocus(&focus))) throw Error("the object does not say what has the focus");
    const long child = focus.vt == VT_I4 ? focus.lVal : -1;
    VariantClear(&focus);
    if (child < 0) throw Error("the object says nothing of it has the focus");
    return child;
}

void doAccessibleAction(HWND window, long item) {
    const ClientObject object(window);
    if (FAILED(object->accDoDefaultAction(win32::ChildVariant(item)))) throw Error("the default action failed");
}

AccessibleEvents::AccessibleEvents(DWORD processId)
    : hook_(SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, processId, 0, WINEVENT_OUTOFCONTEXT)) {
    if (!hook_) throw Error("cannot hook the program's WinEvents");
    Heard().clear();
}

AccessibleEvents::~AccessibleEvents() {
    UnhookWinEvent(hook_);
    Heard().clear();
}

bool AccessibleEvents::waitFor(DWORD event, HWND window, long child, std::chrono::milliseconds timeout) {
    return poll([&] {
        PumpHere();
        return std::any_of(Heard().begin(), Heard().end(), [&](const Seen& s) { return Matches(s, event, window, child); });
    }, timeout);
}

AccessibleEvents::Seen AccessibleEvents::last(DWORD event, HWND window, long child) const {
    const auto& heard = Heard();
    const auto found = std::find_if(heard.rbegin(), heard.rend(), [&](const Seen& s) { return Matches(s, event, window, child); });
    if (found == heard.rend()) throw Error("no such event came");
    return *found;
}

void AccessibleEvents::clear() {
    PumpHere();
    Heard().clear();
}

void pressKey(WORD key, std::initializer_list<WORD> modifiers) {
    std::vector<INPUT> inputs;
    const auto stroke = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (WORD m : modifiers) stroke(m, false);
    stroke(key, false);
    stroke(key, true);
    for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) stroke(*m, true);
    if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
        throw Error("the keystrokes were not taken");
}

}  // namespace e2e
