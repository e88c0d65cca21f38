#pragma once
// The Linux host under the Wine prefix, as far as the tests need it: a Windows program cannot
// make a folder symlink under Wine, so fixtures that need one run the host's own tools.

#include <string>
#include <string_view>

namespace sorvex::e2e {

// The host paths the test was given on its command line: the tools that make and remove links
// (--host-ln=, --host-rm=), the one that binds a folder at a second place (--host-mount=, given
// only to the test that binds one) and the built program (--sorvex-exe=).
struct HostPaths {
    std::string ln;
    std::string rm;
    std::string mount;
    std::string sorvexExe;
};
HostPaths& Given();

// The Windows path of a host path, and the host path of a Windows path, as Wine maps them.
std::wstring DosPathOf(std::string_view unixPath);
std::string UnixPathOf(std::wstring_view dosPath);

// Starts a host program. Wine gives no handle to wait on, so callers poll for its effect.
void StartHostProgram(const std::string& program, std::initializer_list<std::string> arguments);

}  // namespace sorvex::e2e
