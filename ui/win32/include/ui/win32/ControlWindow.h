#pragma once
// The part every control peer of ours shares: its window, created from a small set of arguments
// and mirroring the control's common state (caption, enabled, visible, place, font, hint, stacking),
// the mouse entering and leaving it, and the notifications its parent hands back to it.

#include "ui/Control.h"
#include "ui/win32/Accessible.h"
#include "ui/win32/FormContext.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <string>

namespace ui::win32 {

class ControlWindow : public ui::ControlPeer, protected AccessibleSource {
public:
    ~ControlWindow() override;
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    HWND hwnd() const { return window_.get(); }
    ui::Control& control() const { return control_; }
    void changed(ui::Aspect aspect) final;

    // The peer of one of our control windows; null for any other window.
    static ControlWindow* Of(HWND window);
    // A notification a child sends its parent (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR..., WM_DRAWITEM),
    // handed to the child's own peer. True when that peer answered it.
    static bool ReflectFromChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The same for a parent whose window procedure is not ours (the chart).
    static void ReflectChildMessages(HWND parent);

protected:
    struct CreateArgs {
        const wchar_t* className;
        DWORD style = 0;
        DWORD exStyle = 0;
        // Takes part in tabbing when the control has a tab position; containers never do.
        bool focusable = true;
    };

    ControlWindow(ui::Control& control, FormContext& context) : control_(control), context_(context) {}
    void create(HWND parent, const CreateArgs& args);

    FormContext& context() const { return context_; }
    int scale(int value) const;
    HFONT font() const { return context_.fontOf(control_.font()); }
    bool pointerInside() const { return inside_; }
    void setStyle(DWORD mask, DWORD bits);

    virtual std::wstring windowText() const;
    // Whether the window shows on its own; its parents' windows hide it with them.
    virtual bool shown() const { return control_.visible(); }
    // What a kind adds to the common mirroring, for any aspect.
    virtual void update(ui::Aspect) {}
    // A notification from this window, sent to its parent and handed back here.
    virtual bool reflected(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
    // A message of this window itself, before its default handling.
    virtual bool handle(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
    virtual void pointerChanged() {}
    // Whether the window answers a screen reader itself; by default while the control has a name
    // or a hint of its own to tell, else the system's proxy answers alone.
    virtual bool servesAccessibility() const;
    // The control's accessible name and hint, for the window itself.
    std::optional<std::wstring> accessibleName(long child) const override;
    std::optional<std::wstring> accessibleDescription(long child) const override;
    bool hasFocus() const { return GetFocus() == hwnd(); }

private:
    static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    LRESULT process(UINT message, WPARAM wParam, LPARAM lParam);
    bool holdsFocus() const;
    void passFocusOn();
    void applyEnabled();
    void applyVisible();
    void place();
    void trackPointer(bool nonClient);
    // Asks for the next WM_MOUSELEAVE (or WM_NCMOUSELEAVE) of this window.
    void followPointer(bool nonClient);
    void pointerLeft();
    void left();

    ui::Control& control_;
    FormContext& context_;
    ::win32::UniqueHwnd window_;
    AccessibleServer accessible_{*this};
    bool inside_ = false;
};

// Whether the focus is moving by a key (Tab, an arrow, Alt and a letter) as the message being
// handled was sent: the keyboard's state is the one of that message.
ui::Input FocusInput();

}  // namespace ui::win32
