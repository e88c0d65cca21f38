#pragma once
// What our own control peers need from their form window beyond what every peer gets.

#include "ui/Form.h"
#include "ui/win32/PeerContext.h"

#include <windows.h>

namespace ui::win32 {

class Tooltips;

class FormContext : public PeerContext {
public:
    virtual ui::Form& form() const = 0;
    virtual HWND formWindow() const = 0;
    // A brush of that colour, valid while the form window lives.
    virtual HBRUSH brushOf(ui::Color color) = 0;
    virtual Tooltips& tooltips() = 0;
};

}  // namespace ui::win32
