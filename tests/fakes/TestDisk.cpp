#include "fakes/TestDisk.h"

#include "HostHandles.h"
#include "fakes/WindowsRules.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace sorvex::test {

// A host path spelled as the disk spells it, and the entry's own status when there is one.
struct OnDisk {
    std::string path;
    std::optional<struct stat> own;  // a link is itself
};

// The entry a host path leads to, links followed, and the path it was found by.
struct Followed {
    std::string path;
    struct stat target;
};

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t KindBits = attr::Directory | attr::ReparsePoint;

[[noreturn]] void ThrowHostError(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

bool PointsAtFolder(const std::string& host) {
    struct stat target {};
    return ::stat(host.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
}

// The Windows view of one entry of an open folder. d_type alone tells a folder; anything else needs
// one stat relative to the folder's descriptor, for its size or to see where a link points.
void Describe(int folderFd, const dirent& found, FolderEntry& entry) {
    entry.name = found.d_name;
    entry.size = 0;
    entry.attributes = attr::Directory;
    if (found.d_type == DT_DIR) return;
    struct stat own {};
    if (::fstatat(folderFd, found.d_name, &own, AT_SYMLINK_NOFOLLOW) != 0) {
        entry.attributes = attr::Archive;  // gone since it was listed
        return;
    }
    if (S_ISDIR(own.st_mode)) return;
    if (S_ISLNK(own.st_mode)) {
        struct stat target {};
        if (::fstatat(folderFd, found.d_name, &target, 0) == 0 && S_ISDIR(target.st_mode)) {
            entry.attributes = attr::Directory | attr::ReparsePoint;
            return;
        }
    }
    entry.attributes = attr::Archive;
    entry.size = static_cast<std::uint64_t>(own.st_size);
}

// The Windows name of an open host folder, from the host path its descriptor resolves to.
using NameOfOpenFolder = std::function<std::string(const std::string& realHostPath)>;

// The host path an open descriptor names now, every link on the way followed: the host's
// answer to GetFinalPathNameByHandleW.
std::string RealPathOf(int fd) {
    std::error_code error;
    fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    return error ? std::string() : real.string();
}

class HostListing final : public FolderListing {
public:
    HostListing(UniqueDir dir, std::string hostFolder, const std::map<std::string, std::uint32_t>& attributes,
                NameOfOpenFolder nameOf)
        : dir_(std::move(dir)), hostFolder_(std::move(hostFolder)), attributes_(attributes), nameOf_(std::move(nameOf)) {}

    std::string resolvedName() override { return nameOf_(RealPathOf(::dirfd(dir_.get()))); }

    bool next(FolderEntry& entry) override {
        const dirent* found = ::readdir(dir_.get());
        if (!found) return false;
        Describe(::dirfd(dir_.get()), *found, entry);
        if (!attributes_.empty()) {
            const auto set = attributes_.find(hostFolder_ + "/" + entry.name);
            if (set != attributes_.end()) entry.attributes = (entry.attributes & KindBits) | (set->second & ~KindBits);
        }
        return true;
    }

private:
    UniqueDir dir_;
    std::string hostFolder_;
    const std::map<std::string, std::uint32_t>& attributes_;
    NameOfOpenFolder nameOf_;
};

}  // namespace

namespace {

// The known folders of a Windows 10 system on C: with the user "tester".
std::vector<std::string> TesterKnownFolders() {
    return {"C:\\Windows",
            "C:\\Windows\\System32",
            "C:\\Program Files",
            "C:\\Program Files (x86)",
            "C:\\ProgramData",
            "C:\\Users\\tester",
            "C:\\Users\\tester\\Desktop",
            "C:\\Users\\tester\\Documents",
            "C:\\Users\\tester\\Downloads",
            "C:\\Users\\tester\\Pictures",
            "C:\\Users\\tester\\Music",
            "C:\\Users\\tester\\Videos",
            "C:\\Users\\tester\\AppData\\Roaming",
            "C:\\Users\\tester\\AppData\\Local",
            "C:\\Users\\Public",
            "C:\\Users\\Public\\Documents"};
}

// The host path of `host` (below `root`) with every name spelled as the entry it finds is, and
// that entry's own status (a link is itself): a name that names nothing as spelled finds an entry
// of the same name in other letter case, as Windows finds it. From the first name that finds
// nothing the rest stays as given, so a new entry is made where Windows would make it. Only a miss
// costs more than one lstat.
OnDisk FindOnDisk(const std::string& root, std::string host) {
    struct stat own {};
    if (::lstat(host.c_str(), &own) == 0) return {std::move(host), own};
    std::string found = root;
    std::string_view rest = std::string_view(host).substr(root.size() + 1);
    bool spelledOtherwise = false;
    while (!rest.empty()) {
        const auto slash = std::min(rest.find('/'), rest.size());
        const std::string name(rest.substr(0, slash));
        rest.remove_prefix(std::min(slash + 1, rest.size()));
        std::string candidate = found + "/" + name;
        if (::lstat(candidate.c_str(), &own) != 0) {
            const UniqueDir dir(::opendir(found.c_str()));
            const std::string folded = FoldCase(name);
            bool matched = false;
            while (const dirent* entry = dir ? ::readdir(dir.get()) : nullptr) {
                if (FoldCase(entry->d_name) == folded) {
                    candidate = found + "/" + entry->d_name;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                if (!rest.empty()) candidate.append("/").append(rest);
                return {std::move(candidate), std::nullopt};
            }
            spelledOtherwise = rest.empty();
        }
        found = std::move(candidate);
    }
    // A last name found without letter case has not been looked at yet.
    if (spelledOtherwise && ::lstat(found.c_str(), &own) != 0) return {std::move(found), std::nullopt};
    return {std::move(found), own};
}

bool IsFolderLink(const OnDisk& entry) {
    return entry.own && S_ISLNK(entry.own->st_mode) && PointsAtFolder(entry.path);
}

// The host's own name of an existing entry, every link on the way followed, as the kernel names
// a descriptor opened on it: one open in place of a look at every name on the way.
std::optional<std::string> FinalHostPath(const std::string& host) {
    const UniqueFd entry(::open(host.c_str(), O_PATH | O_CLOEXEC));
    if (entry.get() < 0) return std::nullopt;
    if (std::string named = RealPathOf(entry.get()); !named.empty()) return named;
    std::error_code error;  // no /proc mounted
    fs::path real = fs::canonical(host, error);
    if (error) return std::nullopt;
    return real.string();
}

// `look` at the host path as given and, when that finds nothing, at the path spelled as on disk:
// only a path spelled otherwise than the disk pays for the search.
template <typename Look>
auto AsGivenThenSpelled(const std::string& root, const std::string& host, Look look) {
    if (auto found = look(host)) return found;
    const std::string spelled = FindOnDisk(root, host).path;
    return spelled == host ? decltype(look(host)){} : look(spelled);
}

std::optional<Followed> FollowOnDisk(const std::string& root, const std::string& host) {
    return AsGivenThenSpelled(root, host, [](const std::string& candidate) -> std::optional<Followed> {
        struct stat target {};
        if (::stat(candidate.c_str(), &target) != 0) return std::nullopt;
        return Followed{candidate, target};
    });
}

}  // namespace

TestDisk::TestDisk() : protected_(TesterKnownFolders()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sorvex-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) ThrowHostError(pattern);
    root_ = pattern;
    realRoot_ = fs::canonical(root_).string();
}

TestDisk::TestDisk(std::string existingRoot)
    : root_(std::move(existingRoot)),
      realRoot_(fs::canonical(root_).string()),
      ownsRoot_(false),
      protected_(TesterKnownFolders()) {}

TestDisk::~TestDisk() {
    if (!ownsRoot_) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);  // removes links themselves, never what they point at
}

std::string TestDisk::hostPath(std::string_view windowsPath) const {
    std::string host = HostPathFor(root_, windowsPath);
    return host.empty() ? host : FindOnDisk(root_, std::move(host)).path;
}

std::string TestDisk::requireHostPath(std::string_view windowsPath) const {
    std::string host = hostPath(windowsPath);
    if (host.empty()) throw std::invalid_argument("not an absolute Windows path: " + std::string(windowsPath));
    return host;
}

std::string TestDisk::asGiven(std::string_view windowsPath) const {
    std::string host = HostPathFor(root_, windowsPath);
    if (host.empty() && !windowsPath.empty()) ++relativePaths_;
    return host;
}

std::optional<OnDisk> TestDisk::entryAt(std::string_view windowsPath) const {
    std::string host = asGiven(windowsPath);
    if (host.empty()) return std::nullopt;
    return FindOnDisk(root_, std::move(host));
}

std::optional<Followed> TestDisk::followed(std::string_view windowsPath) const {
    const std::string host = asGiven(windowsPath);
    if (host.empty()) return std::nullopt;
    return FollowOnDisk(root_, host);
}

void TestDisk::makeFolder(std::string_view path) { fs::create_directories(requireHostPath(path)); }

void TestDisk::makeFile(std::string_view path, std::string_view content) {
    const std::string host = requireHostPath(path);
    fs::create_directories(fs::path(host).parent_path());
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) ThrowHostError(host);
}

void TestDisk::makeSparseFile(std::string_view path, std::uint64_t size) {
    const std::string host = requireHostPath(path);
    fs::create_directories(fs::path(host).parent_path());
    const UniqueFd file(::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0 || ::ftruncate(file.get(), static_cast<off_t>(size)) != 0) ThrowHostError(host);
}

void TestDisk::makeFolderLink(std::string_view link, std::string_view target) {
    const std::string host = requireHostPath(link);
    fs::create_directories(fs::path(host).parent_path());
    fs::create_directory_symlink(requireHostPath(target), host);
}

void TestDisk::makeShareAlias(std::string_view share, std::string_view target) {
    makeFolderLink(share, target);
    shareAliases_.push_back(FoldCase(NormalWindowsPath(share)));
    while (shareAliases_.back().ends_with('\\')) shareAliases_.back().pop_back();
}

bool TestDisk::exists(std::string_view path) const {
    const std::string host = HostPathFor(root_, path);
    return !host.empty() && FindOnDisk(root_, host).own.has_value();
}

void TestDisk::setAttributes(std::string_view path, std::uint32_t bits) { attributes_[requireHostPath(path)] = bits; }

void TestDisk::failDelete(std::string_view path) { failDelete_.insert(requireHostPath(path)); }

void TestDisk::failRemove(std::string_view path) { failRemove_.insert(requireHostPath(path)); }

void TestDisk::failList(std::string_view path) {
    std::string host = requireHostPath(path);
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    failList_.insert(std::move(host));
}

std::string TestDisk::fullPath(std::string_view path) {
    std::string normal = NormalWindowsPath(path);
    if (normal.empty()) {
        if (!path.empty() && !path.starts_with("\\\\?\\")) ++relativePaths_;
        return normal;
    }
    if (reachedThroughShare(normal)) return normal;
    // An existing entry is named as the disk names it, every link on the way followed, as the
    // platform's final path of an opened entry is.
    const std::string host = HostPathFor(root_, path);
    const auto real = host.empty() ? std::nullopt : AsGivenThenSpelled(root_, host, FinalHostPath);
    if (!real) return normal;
    return windowsNameOf(*real);
}

// An entry reached through a share is named by the share's spelling.
bool TestDisk::reachedThroughShare(const std::string& normal) const {
    const std::string folded = FoldCase(WithoutLongPathPrefix(normal));
    return std::any_of(shareAliases_.begin(), shareAliases_.end(), [&](const std::string& share) {
        return folded == share || folded.starts_with(share + "\\");
    });
}

std::string TestDisk::windowsNameOf(const std::string& host) const {
    if (!host.starts_with(realRoot_ + "/")) return {};  // outside every drive: no Windows name
    const std::string below = host.substr(realRoot_.size() + 1);
    const auto slash = below.find('/');
    const std::string first = below.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : below.substr(slash);
    std::replace(rest.begin(), rest.end(), '/', '\\');
    if (first == "UNC") return "\\" + rest;
    return first + ":" + (rest.empty() ? "\\" : rest);
}

std::optional<FolderIdentity> TestDisk::folderIdentity(std::string_view path) {
    const auto found = followed(path);
    if (!found || !S_ISDIR(found->target.st_mode)) return std::nullopt;
    return FolderIdentity{static_cast<std::uint64_t>(found->target.st_dev), static_cast<std::uint64_t>(found->target.st_ino)};
}

bool TestDisk::folderExists(std::string_view path) {
    const auto found = followed(path);
    return found && S_ISDIR(found->target.st_mode);
}

bool TestDisk::fileExists(std::string_view path) {
    const auto entry = entryAt(path);
    return entry && entry->own && !S_ISDIR(entry->own->st_mode) && !IsFolderLink(*entry);
}

std::unique_ptr<FolderListing> TestDisk::listFolder(std::string_view folder) {
    if (onList) {
        const std::lock_guard one(onListCalls_);
        onList(folder);
    }
    auto found = followed(folder);
    if (!found || !S_ISDIR(found->target.st_mode) || failList_.contains(found->path)) return nullptr;
    UniqueFd fd(::open(found->path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return nullptr;
    UniqueDir dir(::fdopendir(fd.get()));
    if (!dir) return nullptr;
    fd.release();  // the listing owns it now
    // Named as fullPath names the folder's path, but from the folder the listing holds open.
    NameOfOpenFolder nameOf = [this, normal = NormalWindowsPath(folder)](const std::string& real) {
        if (reachedThroughShare(normal)) return normal;
        return real.empty() ? normal : windowsNameOf(real);
    };
    return std::make_unique<HostListing>(std::move(dir), std::move(found->path), attributes_, std::move(nameOf));
}

bool TestDisk::deleteFile(std::string_view path) {
    const auto entry = entryAt(path);
    if (!entry || !entry->own || S_ISDIR(entry->own->st_mode) || IsFolderLink(*entry)) return false;
    const std::string& host = entry->path;
    const auto set = attributes_.find(host);
    const bool readOnly = set != attributes_.end() && (set->second & attr::ReadOnly) != 0;
    if (readOnly || failDelete_.contains(host) || ::unlink(host.c_str()) != 0) return false;
    noteRemoved(path, host);
    return true;
}

bool TestDisk::removeFolder(std::string_view path) {
    const auto entry = entryAt(path);
    if (!entry || !entry->own || failRemove_.contains(entry->path)) return false;
    const std::string& host = entry->path;
    // A link goes as a link, like a junction on Windows; its target is not looked at.
    const bool removed = IsFolderLink(*entry) ? ::unlink(host.c_str()) == 0
                                              : S_ISDIR(entry->own->st_mode) && ::rmdir(host.c_str()) == 0;
    if (removed) noteRemoved(path, host);
    return removed;
}

std::optional<std::string> TestDisk::readFile(std::string_view path) const {
    const auto found = followed(path);
    if (!found || !S_ISREG(found->target.st_mode)) return std::nullopt;
    std::ifstream in(found->path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TestDisk::noteRemoved(std::string_view path, const std::string& host) {
    attributes_.erase(host);
    removed_.push_back(WithoutLongPathPrefix(path));
}

}  // namespace sorvex::test
