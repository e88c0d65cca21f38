#include "fakes/HeadlessPlatform.h"

namespace sorvex::test {

void HeadlessPlatform::runInMemory(ui::Form& form) {
    if (onModal) onModal(form);
}

}  // namespace sorvex::test
