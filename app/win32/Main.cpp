// Program start: the Win32 face of the form library, the Windows services, then the chooser as
// the main window until it closes.

#include "app/ChooserWindow.h"
#include "app/resource.h"
#include "cleaners/FormOwner.h"
#include "platform/win32/Win32Services.h"
#include "win32/Utf16.h"
#include "ui/win32/Win32Platform.h"

#include <windows.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    constexpr const char* kApplicationTitle = "Sorvex v2.0";
    ui::win32::Win32Platform platform({.iconId = SORVEX_ICON, .errorCaption = kApplicationTitle});
    ui::Application forms(platform);
    int exitCode = 1;
    try {
        sorvex::Win32Services sys([](sorvex::WindowOwner owner) { return ui::win32::WindowOf(sorvex::FormOf(owner)); });
        sorvex::AppContext app{.title = {}, .forms = &forms};
        sorvex::ChooserWindow chooser(sys, app);
        exitCode = ui::win32::RunMainLoop(chooser);
    } catch (const std::exception& e) {
        MessageBoxW(nullptr, win32::Widen(e.what()).c_str(), win32::Widen(kApplicationTitle).c_str(),
                    MB_ICONERROR | MB_OK);
    }
    return exitCode;
}
