#pragma once
// One move-only owner for every kind of Win32 handle the driver opens, one line per kind.

#include <windows.h>

#include <utility>

namespace e2e {

template <typename T, auto Close>
class UniqueAny {
public:
    UniqueAny() = default;
    explicit UniqueAny(T value) : value_(value) {}
    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;
    UniqueAny(UniqueAny&& other) noexcept : value_(other.release()) {}
    UniqueAny& operator=(UniqueAny&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~UniqueAny() { reset(); }

    T get() const { return value_; }
    explicit operator bool() const { return value_ != T{}; }
    T release() { return std::exchange(value_, T{}); }
    void reset(T value = T{}) {
        if (value_ != T{}) Close(value_);
        value_ = value;
    }

private:
    T value_{};
};

using UniqueHandle = UniqueAny<HANDLE, &::CloseHandle>;
using UniqueDc = UniqueAny<HDC, &::DeleteDC>;
using UniqueBitmap = UniqueAny<HBITMAP, &::DeleteObject>;

}  // namespace e2e
