#pragma once
// Whether a product runs from its installation folder: a running QQ holds its message database
// and caches open, and pulling files from under it is how chat histories get corrupted.

#include "platform/FileSystem.h"
#include "platform/Processes.h"

#include <string_view>

namespace sorvex {

// True when a running process's program file is named `programName` and lies in
// `installFolder` at any depth (QQ2009's QQ.exe is in Bin\), by the names the platform resolves,
// compared without letter case on folder boundaries: C:\QQ\Bin\QQ.exe runs from c:\qq,
// C:\QQ2\QQ.exe does not. A folder text that names no absolute folder holds nothing that runs.
bool IsRunningFrom(Processes& processes, FileSystem& files, std::string_view installFolder,
                   std::string_view programName);

}  // namespace sorvex
