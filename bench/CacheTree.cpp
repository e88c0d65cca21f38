#include "CacheTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

namespace sorvex::bench {

namespace {

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * KiB;
constexpr std::int64_t GiB = 1024 * MiB;

// Sizes that no 32-bit total holds, alone or together.
constexpr std::int64_t LargeVideos[] = {5 * GiB, 4 * GiB + 1, 6 * GiB + 12345};

[[noreturn]] void ThrowHostError(const std::string& path) {
    throw std::system_error(errno, std::generic_category(), path);
}

// splitmix64: the same count always gives the same tree.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(high - low + 1));
    }

private:
    std::uint64_t state_;
};

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[128];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// A folder kind of an account folder: its share of the files, where its n-th leaf folder lies,
// and how its files are named and sized.
struct Category {
    double share;
    std::string (*leaf)(std::int64_t n);
    std::string (*file)(Random& random, std::int64_t n);
    std::int64_t minSize;
    std::int64_t maxSize;
};

std::string Guid(Random& random) {
    const std::uint64_t a = random.next();
    const std::uint64_t b = random.next();
    return Format("{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32), static_cast<unsigned>(a >> 16) & 0xFFFFu,
                  static_cast<unsigned>(a) & 0xFFFFu, static_cast<unsigned>(b >> 48),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
}

const Category Categories[] = {
    // Received pictures, spread over hashed folder names two levels down.
    {0.70, [](std::int64_t n) { return Format("Image/Group%02lld/%02llX", n / 32, n % 32); },
     [](Random& random, std::int64_t n) { return Guid(random) + (n % 3 == 0 ? ".png" : n % 3 == 1 ? ".jpg" : ".gif"); },
     1 * KiB, 300 * KiB},
    {0.12, [](std::int64_t n) { return Format("CustomFace/%02llX", n); },
     [](Random& random, std::int64_t) { return Format("%016llX.gif", static_cast<unsigned long long>(random.next())); },
     2 * KiB, 120 * KiB},
    // Voice messages by month.
    {0.08, [](std::int64_t n) { return Format("Audio/%04lld%02lld", 2008 + n / 12, 1 + n % 12); },
     [](Random&, std::int64_t n) { return Format("%013lld.amr", 1230000000000LL + n); }, 2 * KiB, 40 * KiB},
    // Received files by day, with the Chinese names people give them.
    {0.08,
     [](std::int64_t n) { return Format("FileRecv/%04lld/%02lld/%02lld/MsgFiles", 2008 + n / 336, 1 + n / 28 % 12, 1 + n % 28); },
     [](Random&, std::int64_t n) { return Format(n % 2 ? "聊天文件_%lld.doc" : "照片 %lld.jpg", n); }, 10 * KiB,
     5 * MiB},
    {0.02, [](std::int64_t n) { return Format("Video/%lld", n); },
     [](Random&, std::int64_t n) { return Format("录像%lld.avi", n); }, 1 * MiB, 50 * MiB},
};

constexpr const char* Accounts[] = {"10001", "287654321", "1234567890"};

class TreeLayer {
public:
    explicit TreeLayer(std::string top) : top_(std::move(top)) {
        if (::mkdir(top_.c_str(), 0755) != 0) ThrowHostError(top_);
    }

    // Makes the folder (relative to the top) and every missing one above it.
    void folder(const std::string& relative) {
        for (std::size_t slash = relative.find('/'); ; slash = relative.find('/', slash + 1)) {
            const std::string part = relative.substr(0, slash);
            if (made_.insert(part).second) {
                const std::string host = top_ + "/" + part;
                if (::mkdir(host.c_str(), 0755) != 0) ThrowHostError(host);
                ++totals_.folders;
            }
            if (slash == std::string::npos) return;
        }
    }

    void file(const std::string& relative, std::int64_t size) {
        const std::string host = top_ + "/" + relative;
        const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) ThrowHostError(host);
        const bool sized = size == 0 || ::ftruncate(fd, static_cast<off_t>(size)) == 0;
        ::close(fd);
        if (!sized) ThrowHostError(host);
        ++totals_.files;
        totals_.bytes += size;
    }

    const TreeTotals& totals() const { return totals_; }

private:
    std::string top_;
    std::unordered_set<std::string> made_;
    TreeTotals totals_;
};

}  // namespace

TreeTotals LayCacheTree(const std::string& top, std::int64_t files) {
    constexpr std::int64_t LargeCount = std::size(LargeVideos);
    constexpr std::int64_t AccountCount = std::size(Accounts);
    if (files < LargeCount) throw std::invalid_argument("a tree holds at least 3 files");
    Random random(static_cast<std::uint64_t>(files));
    TreeLayer tree(top);

    const std::string large = std::string(Accounts[0]) + "/Video/大文件";
    tree.folder(large);
    for (std::int64_t i = 0; i < LargeCount; ++i) tree.file(large + Format("/录像_%lld.mkv", i), LargeVideos[i]);

    std::int64_t left = files - LargeCount;
    for (std::int64_t a = 0; a < AccountCount; ++a) {
        const std::string account = Accounts[a];
        const std::int64_t accountFiles = left / (AccountCount - a);
        std::int64_t accountLeft = accountFiles;
        left -= accountFiles;
        for (int e = 0; e < 3; ++e) tree.folder(account + Format("/Misc/Empty%d", e));
        for (std::size_t c = 0; c < std::size(Categories); ++c) {
            const Category& category = Categories[c];
            const bool last = c + 1 == std::size(Categories);
            std::int64_t quota = last ? accountLeft : static_cast<std::int64_t>(static_cast<double>(accountFiles) * category.share);
            quota = std::min(quota, accountLeft);
            accountLeft -= quota;
            std::int64_t n = 0;
            for (std::int64_t leaf = 0; quota > 0; ++leaf) {
                const std::string folder = account + "/" + category.leaf(leaf);
                tree.folder(folder);
                for (std::int64_t count = std::min(quota, random.between(20, 200)); count > 0; --count, --quota, ++n)
                    tree.file(folder + "/" + category.file(random, n), random.between(category.minSize, category.maxSize));
            }
        }
    }
    return tree.totals();
}

std::int64_t EntriesBelow(const std::string& top) {
    std::error_code error;
    std::int64_t entries = 0;
    for (std::filesystem::recursive_directory_iterator it(top, error), end; !error && it != end; it.increment(error))
        ++entries;
    return entries;
}

}  // namespace sorvex::bench
