#pragma once
// Every concern of the platform on the real system, put together for the entry point and the test
// programs. Every text crosses to UTF-16 at the call and only the wide APIs are used.

#include "platform/Services.h"
#include "platform/win32/OwnerWindow.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32MessagePump.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Prompts.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Settings.h"
#include "platform/win32/Win32Shell.h"

namespace sorvex {

class Win32Services final : public Services,
                            public Win32FileSystem,
                            public Win32Registry,
                            public Win32Settings,
                            public Win32Prompts,
                            public Win32Shell,
                            public Win32MessagePump,
                            public Win32Module,
                            public Win32Processes {
public:
    // Gives the window of a form, which then owns the boxes and dialogs shown for it; without
    // `ownerOf` the active window owns them.
    explicit Win32Services(const OwnerWindowOf& ownerOf = {}) : Win32Prompts(ownerOf), Win32Shell(ownerOf) {}
};

}  // namespace sorvex
