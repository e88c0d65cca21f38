#pragma once
// EDIT controls: the one-line edit box and the multi-line memo.

#include "ui/Controls.h"
#include "ui/win32/ControlWindow.h"

namespace ui::win32 {

// What both share: the text in the font's colour on the window colour, and read-only mirrored.
class TextBoxPeer : public ControlWindow {
protected:
    TextBoxPeer(ui::Control& control, FormContext& context) : ControlWindow(control, context) {}
    virtual bool readOnly() const = 0;
    void applyReadOnly();
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

class EditPeer : public TextBoxPeer {
public:
    EditPeer(ui::Edit& edit, HWND parent, FormContext& context);

protected:
    bool readOnly() const override { return edit_.readOnly(); }
    void update(ui::Aspect aspect) override;
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    ui::Edit& edit_;
};

// The memo's window text is its lines joined by CR LF; an added line is appended to the text
// rather than the whole text set again, so a long log does not flicker or jump.
class MemoPeer : public TextBoxPeer {
public:
    MemoPeer(ui::Memo& memo, HWND parent, FormContext& context);

protected:
    std::wstring windowText() const override;
    bool readOnly() const override { return memo_.readOnly(); }
    void update(ui::Aspect aspect) override;
    bool handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void appendLastLine();
    ui::Memo& memo_;
};

}  // namespace ui::win32
