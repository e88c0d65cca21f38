#pragma once
// One owner for every kind of Win32 handle, in the manner of WIL's unique_any: move-only, closed
// exactly once by the function its kind names, with one line below per kind.

#include <windows.h>

#include <objbase.h>
#include <shtypes.h>

#include <cstdint>

namespace win32 {

// `Invalid` is the value that owns nothing: null for most kinds, -1 for file and find handles.
template <typename T, auto Close, std::intptr_t Invalid = 0>
class UniqueAny {
public:
    UniqueAny() = default;
    explicit UniqueAny(T value) : value_(value) {}
    UniqueAny(UniqueAny&& other) noexcept : value_(other.release()) {}
    UniqueAny& operator=(UniqueAny&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;
    ~UniqueAny() { reset(); }

    T get() const { return value_; }
    explicit operator bool() const { return value_ != invalid(); }

    // For APIs that hand a new handle back through a pointer; the one held before is closed.
    T* put() {
        reset();
        return &value_;
    }
    void reset(T value = invalid()) {
        const T old = value_;
        value_ = value;
        if (old != invalid()) Close(old);
    }
    T release() {
        const T value = value_;
        value_ = invalid();
        return value;
    }

    static T invalid() { return reinterpret_cast<T>(Invalid); }

private:
    T value_ = invalid();
};

using UniqueHkey = UniqueAny<HKEY, &::RegCloseKey>;
using UniqueFindHandle = UniqueAny<HANDLE, &::FindClose, -1>;
using UniqueFile = UniqueAny<HANDLE, &::CloseHandle, -1>;  // CreateFileW's failure value
using UniqueHandle = UniqueAny<HANDLE, &::CloseHandle>;    // processes, threads, events
using UniqueHwnd = UniqueAny<HWND, &::DestroyWindow>;
using UniqueMemoryDc = UniqueAny<HDC, &::DeleteDC>;  // CreateCompatibleDC's
using UniqueHgdiobj = UniqueAny<HGDIOBJ, &::DeleteObject>;
using UniqueHfont = UniqueAny<HFONT, &::DeleteObject>;
using UniqueHbrush = UniqueAny<HBRUSH, &::DeleteObject>;
using UniqueHbitmap = UniqueAny<HBITMAP, &::DeleteObject>;
using UniqueHicon = UniqueAny<HICON, &::DestroyIcon>;
using UniquePidl = UniqueAny<PIDLIST_ABSOLUTE, &::CoTaskMemFree>;
using UniqueCoTaskString = UniqueAny<PWSTR, &::CoTaskMemFree>;

}  // namespace win32
