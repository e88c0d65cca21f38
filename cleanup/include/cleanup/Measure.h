#pragma once
// Measuring: the files and bytes below a folder, from one walk.

#include "cleanup/FolderWalk.h"

#include <cstdint>
#include <string_view>

namespace sorvex {

// What lies below a folder at any depth, taken from one walk: the windows show both figures of a
// phase, and listing a cache of a hundred thousand files twice costs twice the wait.
struct FolderFigures {
    std::int32_t files = 0;
    std::int64_t bytes = 0;  // 64-bit: caches hold videos of several GiB
};

// Files and bytes below the folder; folder links are not entered. Zeros for a missing folder.
FolderFigures MeasureFolder(const FolderWalk& walk, std::string_view folder);

}  // namespace sorvex
