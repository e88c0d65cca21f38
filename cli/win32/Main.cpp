// sorvex-cli.exe: the console program. Its words arrive in UTF-16 and go on in UTF-8; the system
// is reached through the same provider classes Sorvex.exe uses.

#include "cli/Cli.h"
#include "platform/win32/Win32Console.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32MessagePump.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Prompts.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Schedule.h"
#include "platform/win32/Win32Settings.h"
#include "platform/win32/Win32Shell.h"
#include "win32/Utf16.h"

#include <exception>
#include <string>
#include <vector>

namespace {

// The Win32 provider as a console program needs it: its sweeps run on the calling thread. A worker
// keeps windows answering while a call stalls, and a console has none; on this thread the progress
// line reads the run between its entries, and Ctrl-C stops it at the next one.
class ConsoleServices final : public sorvex::Services,
                              public sorvex::Win32FileSystem,
                              public sorvex::Win32Registry,
                              public sorvex::Win32Settings,
                              public sorvex::Win32Prompts,
                              public sorvex::Win32Shell,
                              public sorvex::Win32MessagePump,
                              public sorvex::Win32Module,
                              public sorvex::Win32Processes {
public:
    bool callsMayStall() override { return false; }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    sorvex::Win32Console console;
    try {
        std::vector<std::string> arguments;
        for (int index = 1; index < argc; ++index) arguments.push_back(win32::Narrow(argv[index]));
        ConsoleServices sys;
        sorvex::Win32TaskScheduler scheduler;
        sorvex::Win32RunLog log;
        return sorvex::cli::RunCli(arguments, sys, console, {scheduler, log});
    } catch (const std::exception& error) {
        // Whatever was under way is not done: the code of a clean that left files.
        console.writeError(std::string("sorvex-cli: ") + error.what() + "\n");
        return 1;
    }
}
