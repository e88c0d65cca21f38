#pragma once
// The STATIC controls: labels, and the plain drawings (bevel, shape, image), each a static
// control of its own so it is placed, shown, hidden and read by a screen reader like every other
// control.

#include "ui/Controls.h"
#include "ui/win32/ControlWindow.h"
#include "win32/UniqueHandle.h"

namespace ui::win32 {

// What is seen behind a transparent control: the brush of a shape lying under all of it, or
// else its parent's colour.
ui::Color BackdropOf(const ui::Control& control);

// A link label takes the focus from Tab, shows it with a focus rectangle, opens on Enter or Space
// and tells a screen reader it is a link.
class LabelPeer : public ControlWindow {
public:
    LabelPeer(ui::Label& label, HWND parent, FormContext& context);

protected:
    void update(ui::Aspect aspect) override;
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    bool servesAccessibility() const override { return label_.link() || ControlWindow::servesAccessibility(); }
    std::optional<long> accessibleRole(long child) const override;
    std::optional<long> accessibleState(long child) const override;
    std::optional<std::wstring> accessibleAction(long child) const override;
    bool doAccessibleAction(long child) override;

private:
    void drawFocus();
    ui::Label& label_;
};

class BevelPeer : public ControlWindow {
public:
    BevelPeer(ui::Bevel& bevel, HWND parent, FormContext& context);

protected:
    void update(ui::Aspect aspect) override;
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    ui::Bevel& bevel_;
};

class ShapePeer : public ControlWindow {
public:
    ShapePeer(ui::Shape& shape, HWND parent, FormContext& context);

protected:
    void update(ui::Aspect aspect) override;
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    ui::Shape& shape_;
};

// The icon is loaded at the box's size for the DPI, so it is drawn sharp rather than stretched.
class ImagePeer : public ControlWindow {
public:
    ImagePeer(ui::Image& image, HWND parent, FormContext& context);

protected:
    // An icon static reads its window text as the name of an icon to load.
    std::wstring windowText() const override { return {}; }
    void update(ui::Aspect aspect) override;
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void loadIcon();
    ui::Image& image_;
    ::win32::UniqueHicon icon_;
};

}  // namespace ui::win32
