#pragma once
// What lies on the prefix's disk, read with the platform's own listing, independently of the
// program's folder tools: the figures a scenario checks the program's report against.

#include "fakes/TreeDigest.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace e2e {

struct DiskTally {
    std::int32_t files = 0;
    std::int64_t bytes = 0;
};

// Every file below the folder, at any depth, in the platform's listing order; folder links are
// not entered.
void ForEachFile(const std::string& folder, const std::function<void(const std::string& path, std::int64_t size)>& visit);

// The files below the folder and their bytes; nothing for a missing folder.
DiskTally TallyFiles(const std::string& folder);

// Every file below each folder with the digest of its bytes, by full path; folder links are not
// entered. A file that cannot be read throws Error, so a fixture that cannot be checked fails.
sorvex::test::TreeDigest DigestFiles(std::initializer_list<std::string> folders);

}  // namespace e2e
