#pragma once
// Synthetic cache trees laid out on the host (Linux), shaped like the account folders of a QQ
// installation: a few account folders, each with image folders spread over two levels of hashed
// names, custom faces, voice messages by month, received files in dated folders five levels down,
// a few empty folders, and videos, among them files above 4 GiB. Every file is sparse, so a tree
// of 300,000 files is laid in seconds and takes no room.

#include <cstdint>
#include <string>

namespace sorvex::bench {

struct TreeTotals {
    std::int64_t files = 0;
    std::int64_t folders = 0;  // below the top folder
    std::int64_t bytes = 0;
};

// Lays a tree of exactly `files` files (at least 3: the large videos) into the new folder `top`.
// The same count always gives the same tree. Throws std::system_error when the host refuses.
TreeTotals LayCacheTree(const std::string& top, std::int64_t files);

// Files and folders still below `top`: 0 after a complete sweep, or when `top` is gone.
std::int64_t EntriesBelow(const std::string& top);

}  // namespace sorvex::bench
