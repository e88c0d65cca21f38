#pragma once
// What the windows of one run of the program share. The program's entry point owns it and hands
// it to the chooser, which hands it to every window it opens.

#include <cstdint>
#include <string>

namespace sorvex {

// A Go run's totals over its measured folders.
struct RunTotals {
    std::int32_t filesBefore = 0;
    std::int32_t filesAfter = 0;
    std::int64_t kilobytesBefore = 0;
    std::int64_t kilobytesAfter = 0;
};

struct AppContext {
    // "Sorvex  Ver." and the program's file version; every window's title starts with it.
    std::string title;
    RunTotals lastRun;
};

}  // namespace sorvex
