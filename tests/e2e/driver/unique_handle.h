#pragma once
// The handles the driver opens, owned with the program's own move-only template.

#include "win32/UniqueHandle.h"

#include <windows.h>

namespace e2e {

using win32::UniqueHandle;
using UniqueDc = win32::UniqueMemoryDc;
using UniqueBitmap = win32::UniqueHbitmap;

}  // namespace e2e
