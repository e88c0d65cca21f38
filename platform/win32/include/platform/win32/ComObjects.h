#pragma once
// Owners for what the COM interfaces hand out: an interface pointer released once, a BSTR freed
// once (the handle template's way), and the apartment a call runs in.

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <oleauto.h>

#include <string_view>
#include <utility>

namespace win32 {

using UniqueBstr = UniqueAny<BSTR, &::SysFreeString>;

inline UniqueBstr Bstr(std::wstring_view text) {
    return UniqueBstr(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

// One reference to a COM interface, released when this goes.
template <typename T>
class UniqueCom {
public:
    UniqueCom() = default;
    UniqueCom(UniqueCom&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    UniqueCom& operator=(UniqueCom&& other) noexcept {
        if (this != &other) reset(std::exchange(other.pointer_, nullptr));
        return *this;
    }
    UniqueCom(const UniqueCom&) = delete;
    UniqueCom& operator=(const UniqueCom&) = delete;
    ~UniqueCom() { reset(); }

    T* get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For calls that hand a new reference back through a pointer; the one held before is released.
    T** put() {
        reset();
        return &pointer_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

private:
    void reset(T* pointer = nullptr) {
        T* old = std::exchange(pointer_, pointer);
        if (old != nullptr) old->Release();
    }

    T* pointer_ = nullptr;
};

// COM on this thread for as long as this lives (a multithreaded apartment: no window, no pump).
class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    // Joining an apartment of another kind already there still lets COM be called.
    bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

// The VARIANT an optional argument is left out with: VT_EMPTY owns nothing.
inline VARIANT NoArgument() {
    VARIANT empty;
    VariantInit(&empty);
    return empty;
}

}  // namespace win32
