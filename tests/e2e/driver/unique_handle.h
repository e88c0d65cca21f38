#pragma once
// The handles the driver opens, owned with the program's own move-only template.

#include "win32/UniqueHandle.h"

#include <windows.h>

namespace e2e {

using ui::win32::UniqueHandle;
using UniqueDc = ui::win32::UniqueMemoryDc;
using UniqueBitmap = ui::win32::UniqueHbitmap;

}  // namespace e2e
