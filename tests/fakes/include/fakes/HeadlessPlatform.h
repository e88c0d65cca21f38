#pragma once
// The forms' platform of the native tests: no form gets a native window, so every window runs in
// memory, where tests click and read it. A test says what happens while a form is shown modally
// and reads the exceptions that left handlers.

#include "ui/Form.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex::test {

class HeadlessPlatform final : public ui::Platform {
public:
    // Called while a form is shown modally; the form closes when it returns. Unset, it closes at once.
    std::function<void(ui::Form&)> onModal;
    // The messages of the exceptions that left handlers, in order.
    std::vector<std::string> errors;

    std::unique_ptr<ui::FormPeer> realize(ui::Form&) override { return nullptr; }
    void runInMemory(ui::Form& form) override;
    void reportError(ui::Form&, std::string_view message) override { errors.emplace_back(message); }
};

}  // namespace sorvex::test
