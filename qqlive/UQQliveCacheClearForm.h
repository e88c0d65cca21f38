#pragma once
// Until its cleaner lands, the window opens empty with its title.

#include "app/services.h"
#include "ui/Form.h"

namespace sorvex {

class TQQliveCacheClearForm : public ui::Form {
public:
    explicit TQQliveCacheClearForm(Services& sys);
};

}  // namespace sorvex
