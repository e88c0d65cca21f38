// sorvex-cli.exe: the console program. Its words arrive in UTF-16 and go on in UTF-8; the system
// is reached through the same provider classes Sorvex.exe uses.

#include "cli/Cli.h"
#include "platform/win32/Win32Console.h"
#include "platform/win32/Win32Schedule.h"
#include "platform/win32/Win32Services.h"
#include "win32/Utf16.h"

#include <exception>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    sorvex::Win32Console console;
    try {
        std::vector<std::string> arguments;
        for (int index = 1; index < argc; ++index) arguments.push_back(win32::Narrow(argv[index]));
        sorvex::Win32Services sys;
        sorvex::Win32TaskScheduler scheduler;
        sorvex::Win32RunLog log;
        return sorvex::cli::RunCli(arguments, sys, console, {scheduler, log});
    } catch (const std::exception& error) {
        // Whatever was under way is not done: the code of a clean that left files.
        console.writeError(std::string("sorvex-cli: ") + error.what() + "\n");
        return 1;
    }
}
