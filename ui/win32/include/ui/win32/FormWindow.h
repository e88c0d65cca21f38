#pragma once
// A form's top-level window: it owns the fonts, brushes and tooltips its controls share, places
// and scales everything by its DPI, runs the modal loop and the form's timers, and turns the
// user's closing and Escape into the form's own calls.

#include "ui/Form.h"
#include "ui/win32/Colors.h"
#include "ui/win32/FormContext.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/Tooltips.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <unordered_map>

namespace ui::win32 {

class FormWindow final : public ui::FormPeer, public FormContext {
public:
    // `iconId` is the program's icon resource for the title bar and the taskbar; 0 for none.
    FormWindow(ui::Form& form, int iconId);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND hwnd() const { return window_.get(); }
    // Gives every control of the form its window and peer, in tab and stacking order.
    void realizeControls();

    void changed(ui::Aspect aspect) override;
    void runModal() override;
    ui::Size outerSize() const override;
    void timerChanged(ui::Timer& timer) override;

    int idOf(const ui::Control& control) const override;
    UINT dpi() const override { return dpi_; }
    RECT placeOf(const ui::Control& control) const override;
    HFONT fontOf(const ui::Font& font) override { return fonts_.get(font, dpi_); }
    ui::Form& form() const override { return form_; }
    HWND formWindow() const override { return hwnd(); }
    HBRUSH brushOf(ui::Color color) override { return brushes_.get(color); }
    Tooltips& tooltips() override { return tooltips_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT process(UINT message, WPARAM wParam, LPARAM lParam);
    HWND createWindow() const;
    DWORD style() const;
    DWORD exStyle() const;
    HWND windowOf(const ui::Control& control) const;
    void orderChildren(const ui::Control& container);
    void applyStyle();
    void fitToClientSize();
    void applyIcons();
    void applyVisible();
    void applyEnabled();
    void placeOnScreen();
    void command(WORD id);
    void tick(UINT_PTR id);
    void rememberFocus();
    void restoreFocus();
    void dpiChanged(UINT dpi, const RECT& suggested);
    void fill(HDC dc);

    ui::Form& form_;
    int iconId_;
    UINT dpi_ = 96;
    FontCache fonts_;
    BrushCache brushes_;
    ::win32::UniqueHicon bigIcon_;
    ::win32::UniqueHicon smallIcon_;
    ::win32::UniqueHwnd window_;
    Tooltips tooltips_;
    std::unordered_map<const ui::Control*, int> ids_;
    HWND lastFocus_ = nullptr;
    bool placed_ = false;
};

}  // namespace ui::win32
