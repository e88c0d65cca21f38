#pragma once
// How IAccessible names one of an object's children (or, with CHILDID_SELF, the object itself):
// by its number in a VT_I4 variant, which owns nothing and needs no clearing.

#include <windows.h>

#include <oleauto.h>

namespace win32 {

inline VARIANT ChildVariant(long child) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

}  // namespace win32
