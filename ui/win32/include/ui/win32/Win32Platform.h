#pragma once
// The form library's Win32 face, which the program's start makes its forms' application on:
//
//   ui::win32::Win32Platform platform({.iconId = SORVEX_ICON, .errorCaption = "Sorvex v2.0"});
//   ui::Application forms(platform);
//   ChooserWindow chooser(services, {.title = {}, .forms = &forms});
//   return ui::win32::RunMainLoop(chooser);

#include "ui/Form.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

namespace ui::win32 {

struct PlatformArgs {
    // The program's icon resource, shown in every window's title bar and taskbar button.
    int iconId = 0;
    // The caption of the error box that reports an exception left by a handler.
    std::string errorCaption;
};

class Win32Platform final : public ui::Platform {
public:
    explicit Win32Platform(PlatformArgs args);
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;
    std::unique_ptr<ui::FormPeer> realize(ui::Form& form) override;
    // Every form here has its window, whose own loop runs it modally: there is nothing to run.
    void runInMemory(ui::Form&) override {}
    void reportError(ui::Form& form, std::string_view message) override;

private:
    PlatformArgs args_;
    // The windows answer screen readers through COM, in this thread's apartment.
    bool comReady_;
};

// The form's top-level window; null for a form without one.
HWND WindowOf(const ui::Form& form);

// Makes the form the main form, shows it and runs the message loop until closing the main form
// ends it; returns the exit code WM_QUIT carries.
int RunMainLoop(ui::Form& mainForm);

}  // namespace ui::win32
