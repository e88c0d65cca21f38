// The Win32 tests' program: GoogleTest's flags first, then the host paths the ctest entry passes.
#include "support/WineHost.h"
#include "win32/Utf16.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

int wmain(int argc, wchar_t** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto& given = sorvex::e2e::Given();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = ui::win32::Narrow(argv[i]);
        const auto value = [&](std::string_view flag) -> std::optional<std::string> {
            if (!argument.starts_with(flag)) return std::nullopt;
            return argument.substr(flag.size());
        };
        if (auto ln = value("--host-ln=")) {
            given.ln = *ln;
        } else if (auto rm = value("--host-rm=")) {
            given.rm = *rm;
        } else if (auto mount = value("--host-mount=")) {
            given.mount = *mount;
        } else if (auto exe = value("--sorvex-exe=")) {
            given.sorvexExe = *exe;
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argument.c_str());
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
