#pragma once
// What lay on a disk before a sweep, file by file, and what a sweep may have done to it: the
// "nothing outside" check of the native tests (through the test provider) and of the e2e tests
// (through the real file system under Wine). Plain C++, so both builds share it.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex::test {

// FNV-1a over the bytes: a change of any byte changes it, which is all a before/after
// comparison needs (no adversary writes the files).
inline std::uint64_t ContentDigest(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Every entry found below the folders walked, by path: a file's digest is that of its bytes,
// a link's that of the text it points at.
using TreeDigest = std::map<std::string, std::uint64_t>;

// What a sweep may do to an entry that was there before it.
enum class Fate {
    Stays,  // must be there after, byte for byte
    Goes,   // must be gone
    MayGo,  // either gone or there byte for byte (behind a fault that stopped its sweep)
};

// Every way `after` breaks the fates of the entries of `before`, one line each ("lost: X",
// "changed: X", "left: X", "appeared: X"); empty when the sweep did exactly what it may.
inline std::vector<std::string> DigestFaults(const TreeDigest& before, const TreeDigest& after,
                                             const std::function<Fate(const std::string& path)>& fate) {
    std::vector<std::string> faults;
    for (const auto& [path, digest] : before) {
        const auto found = after.find(path);
        const Fate f = fate(path);
        if (found == after.end()) {
            if (f == Fate::Stays) faults.push_back("lost: " + path);
        } else if (f == Fate::Goes) {
            faults.push_back("left: " + path);
        } else if (found->second != digest) {
            faults.push_back("changed: " + path);
        }
    }
    for (const auto& entry : after)
        if (!before.contains(entry.first)) faults.push_back("appeared: " + entry.first);
    return faults;
}

}  // namespace sorvex::test
