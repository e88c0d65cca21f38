#pragma once
// A program under test, started with CreateProcessW and ended when the owner goes away.

#include "driver/poll.h"
#include "driver/unique_handle.h"

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

class Process {
public:
    // Starts the program with the given arguments (quoted as the C runtime parses them).
    // Throws Error when it cannot be started.
    static Process start(const std::string& exePath, const std::vector<std::string>& args = {});

    Process(Process&&) noexcept = default;
    // Assigning would have to end the program held before; a test keeps one Process per program.
    Process& operator=(Process&&) = delete;
    // Ends the program if it still runs (see end()).
    ~Process();

    DWORD id() const { return id_; }
    bool isRunning() const;
    // True once the program has ended within the timeout.
    bool waitForExit(std::chrono::milliseconds timeout = kDefaultTimeout) const;
    // The program's exit code; throws Error while it still runs.
    DWORD exitCode() const;
    // Asks every visible top-level window of the program to close, waits for the program to end
    // and terminates it when it is still running after `grace`.
    void end(std::chrono::milliseconds grace = 3s);

private:
    Process(UniqueHandle process, DWORD id) : process_(std::move(process)), id_(id) {}

    UniqueHandle process_;
    DWORD id_ = 0;
};

// The command line CreateProcessW is given: every part quoted so that CommandLineToArgvW and the
// C runtime give back exactly these texts.
std::wstring commandLine(const std::vector<std::wstring>& parts);

}  // namespace e2e
