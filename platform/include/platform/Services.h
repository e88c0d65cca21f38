#pragma once
// Everything the program asks of the system, one interface per concern. A unit takes the concerns
// it uses (the walks of cleanup/ the file system and the pump); the windows, which use most of
// them, are handed this whole. The Win32 provider (platform/win32/) talks to the real system; the
// test provider (tests/fakes/) gives the same results on Linux, so the logic above this line is
// exercised natively. The concerns are virtual bases, so a provider is put together from one
// implementation per concern.

#include "platform/FileSystem.h"
#include "platform/MessagePump.h"
#include "platform/Module.h"
#include "platform/Processes.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "platform/Shell.h"

namespace sorvex {

class Services : public virtual FileSystem,
                 public virtual Registry,
                 public virtual Settings,
                 public virtual Prompts,
                 public virtual Shell,
                 public virtual MessagePump,
                 public virtual Module,
                 public virtual Processes {};

}  // namespace sorvex
