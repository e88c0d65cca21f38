#pragma once
// The Linux host under the Wine prefix, as far as the tests need it: a Windows program cannot
// make a folder symlink under Wine, so fixtures that need one run the host's own tools.

#include <string>
#include <string_view>

namespace sorvex::e2e {

// The host programs the test was given on its command line (--host-ln=, --host-rm=).
struct HostTools {
    std::string ln;
    std::string rm;
};
HostTools& Host();

// The Windows path of a host path, and the host path of a Windows path, as Wine maps them.
std::wstring DosPathOf(std::string_view unixPath);
std::string UnixPathOf(std::wstring_view dosPath);

// Starts a host program. Wine gives no handle to wait on, so callers poll for its effect.
void StartHostProgram(const std::string& program, std::initializer_list<std::string> arguments);

}  // namespace sorvex::e2e
