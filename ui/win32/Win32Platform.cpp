#include "ui/win32/Win32Platform.h"

#include "ui/win32/FormWindow.h"
#include "win32/MessageLoop.h"
#include "win32/Utf16.h"

#include <commctrl.h>
#include <objbase.h>

#include <utility>

namespace ui::win32 {

Win32Platform::Win32Platform(PlatformArgs args)
    : args_(std::move(args)), comReady_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS | ICC_TAB_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);
}

Win32Platform::~Win32Platform() {
    if (comReady_) CoUninitialize();
}

std::unique_ptr<ui::FormPeer> Win32Platform::realize(ui::Form& form) {
    auto window = std::make_unique<FormWindow>(form, args_.iconId);
    window->realizeControls();
    return window;
}

void Win32Platform::reportError(ui::Form& form, std::string_view message) {
    MessageBoxW(WindowOf(form), ::win32::Widen(message).c_str(), ::win32::Widen(args_.errorCaption).c_str(), MB_OK | MB_ICONERROR);
}

HWND WindowOf(const ui::Form& form) {
    const auto* window = dynamic_cast<const FormWindow*>(form.peer());
    return window ? window->hwnd() : nullptr;
}

int RunMainLoop(ui::Form& mainForm) {
    mainForm.application().setMainForm(&mainForm);
    mainForm.show();
    return ::win32::RunMessageLoop([] { return false; }, nullptr).exitCode;
}

}  // namespace ui::win32
