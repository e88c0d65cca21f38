#pragma once
// A function of a system DLL that older Windows versions lack, looked up at run time so the
// program still starts there; null where the system does not have it.

#include <windows.h>

namespace ui::win32 {

template <typename Function>
Function* SystemFunction(const wchar_t* module, const char* name) {
    const HMODULE loaded = GetModuleHandleW(module);
    if (!loaded) return nullptr;
    // Through void(*)(), the one function pointer type every other converts to without a warning.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(loaded, name)));
}

}  // namespace ui::win32
