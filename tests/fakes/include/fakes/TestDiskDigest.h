#pragma once
// Every file and link on the test provider's drives, hashed (TreeDigest), so a test can tell what
// a run changed on the whole disk, not only where it looked.

#include "fakes/TestServices.h"
#include "fakes/TreeDigest.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace sorvex::test {

// Every file and link below the drives, by host path; links are not followed.
inline TreeDigest DigestDisk(TestServices& sys, std::initializer_list<const char*> drives = {"C:\\", "D:\\"}) {
    namespace fs = std::filesystem;
    TreeDigest digest;
    for (const char* drive : drives) {
        const fs::path top = sys.hostPath(drive);
        if (!fs::exists(top)) continue;
        for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
            const fs::directory_entry& entry = *it;
            if (entry.is_symlink()) {
                digest[entry.path().string()] = ContentDigest(fs::read_symlink(entry.path()).string());
            } else if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream bytes;
                bytes << in.rdbuf();
                digest[entry.path().string()] = ContentDigest(bytes.str());
            }
        }
    }
    return digest;
}

}  // namespace sorvex::test
