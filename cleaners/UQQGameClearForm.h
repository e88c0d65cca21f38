#pragma once
// Until its cleaner lands, the window opens empty with its title.

#include "app/services.h"
#include "ui/Form.h"

namespace sorvex {

class TQQGameClearForm : public ui::Form {
public:
    explicit TQQGameClearForm(Services& sys);
};

}  // namespace sorvex
