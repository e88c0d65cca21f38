#pragma once
// Shortcuts the tests take to one figure of a measurement or one sweep of a folder below a base;
// the program measures with MeasureFolder and sweeps through a SweepRun. Shared by the native
// tests and the Windows test programs (win32_services_test).

#include "cleanup/Measure.h"
#include "cleanup/Sweep.h"

#include <cstdint>
#include <string_view>

namespace sorvex {

// The file count alone, from one walk.
inline std::int32_t CountFiles(const FolderWalk& walk, std::string_view folder) { return MeasureFolder(walk, folder).files; }

// The byte total alone, from one walk.
inline std::int64_t GetFolderSize(const FolderWalk& walk, std::string_view folder) { return MeasureFolder(walk, folder).bytes; }

// ClearFolder of the folder `relative` ("Tencent\Logs") below a product's `base` folder (read
// from the registry or settings, and resolved once). No folder from the base down to the one
// swept may be a link: such a category is refused and reported, touching nothing.
inline bool ClearFolderBelow(const FolderWalk& walk, std::string_view base, std::string_view relative, bool remove,
                      const KeepRules& keep, SweepReport& report) {
    SweepRun run(walk, SweepRun::Mode::Deleting);
    const bool cleared = run.clearFolderBelow(base, relative, remove, keep, 0);
    report += run.report();
    return cleared;
}

}  // namespace sorvex
