#pragma once
// Until its cleaner lands, the window opens empty with its title.

#include "app/services.h"
#include "ui/Form.h"

namespace sorvex {

class TQQ2009ClearForm : public ui::Form {
public:
    explicit TQQ2009ClearForm(Services& sys);
};

}  // namespace sorvex
