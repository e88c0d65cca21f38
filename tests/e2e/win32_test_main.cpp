// The Win32 tests' and the one-case scenarios' program: GoogleTest's flags first, then the host
// paths the ctest entry passes. A filter that selects no test fails, so a ctest entry whose case
// was renamed cannot pass by running nothing.
#include "support/WineHost.h"
#include "win32/Utf16.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

int wmain(int argc, wchar_t** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto& given = sorvex::e2e::Given();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = win32::Narrow(argv[i]);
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
    const int failed = RUN_ALL_TESTS();
    // Known only once the run has applied the filter.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "no test matches the filter\n");
        return 2;
    }
    return failed;
}
