#pragma once
// An owner window for code that only hands its owner on to the provider, as the folder tools do,
// in tests that need no window library. The provider records the address and never reaches the
// object, so no window stands behind it.

#include <cstddef>

namespace ui {
class Form;
}

namespace sorvex::test {

inline const ui::Form& StandInOwner() {
    alignas(std::max_align_t) static const unsigned char place[64] = {};
    return *reinterpret_cast<const ui::Form*>(place);
}

}  // namespace sorvex::test
