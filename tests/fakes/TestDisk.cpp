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

// The host path an open descriptor names now, every link on the way followed: the host's
// answer to GetFinalPathNameByHandleW.
std::string RealPathOf(int fd) {
    std::error_code error;
    fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    return error ? std::string() : real.string();
}

// The spelling on disk of the entry `name` of an open folder: the name itself when it names an
// entry, else the first entry of that name in other letter case, as Windows finds it; nothing when
// neither names one. The entry's own status (a link is itself) comes with it.
struct Spelled {
    std::string name;
    struct stat own;
};

std::optional<Spelled> SpelledIn(int folderFd, std::string_view name) {
    Spelled found{std::string(name), {}};
    if (::fstatat(folderFd, found.name.c_str(), &found.own, AT_SYMLINK_NOFOLLOW) == 0) return found;
    // A second open of the folder, so the search leaves the listing's own position alone.
    const int again = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (again < 0) return std::nullopt;
    const UniqueDir dir(::fdopendir(again));
    if (!dir) {
        ::close(again);
        return std::nullopt;
    }
    const std::string folded = FoldCase(name);
    while (const dirent* entry = ::readdir(dir.get())) {
        if (FoldCase(entry->d_name) != folded) continue;
        found.name = entry->d_name;
        if (::fstatat(folderFd, entry->d_name, &found.own, AT_SYMLINK_NOFOLLOW) == 0) return found;
    }
    return std::nullopt;
}

bool IsLinkToFolder(int folderFd, const Spelled& entry) {
    struct stat target {};
    return S_ISLNK(entry.own.st_mode) && ::fstatat(folderFd, entry.name.c_str(), &target, 0) == 0 &&
           S_ISDIR(target.st_mode);
}

}  // namespace

// A folder the test provider holds open: listed the way du walks a tree, every entry reached
// relative to the descriptor, never by a path and never through a link, as the real platform
// reaches it. It keeps the Windows path and the host path that reached it only to name what it
// records and to find the failures a test asked for.
class TestDisk::Folder final : public OpenFolder {
public:
    Folder(TestDisk& disk, UniqueDir dir, std::string windowsFolder, std::string hostFolder)
        : disk_(disk), dir_(std::move(dir)), windowsFolder_(std::move(windowsFolder)), hostFolder_(std::move(hostFolder)) {
        while (hostFolder_.size() > 1 && hostFolder_.back() == '/') hostFolder_.pop_back();
    }

    bool next(FolderEntry& entry) override {
        if (!listed_) disk_.noteListing(windowsFolder_);
        listed_ = true;
        const dirent* found = ::readdir(dir_.get());
        if (!found) return false;
        Describe(fd(), *found, entry);
        if (!disk_.attributes_.empty()) {
            const auto set = disk_.attributes_.find(hostFolder_ + "/" + entry.name);
            if (set != disk_.attributes_.end()) entry.attributes = (entry.attributes & KindBits) | (set->second & ~KindBits);
        }
        if (disk_.onEntry) disk_.onEntry(entry);
        return true;
    }

    // Named as fullPath names the folder's path, but from the folder held open.
    std::string resolvedName() override {
        std::string normal = NormalWindowsPath(windowsFolder_);
        if (disk_.reachedThroughShare(normal)) return normal;
        const std::string real = RealPathOf(fd());
        return real.empty() ? normal : disk_.windowsNameOf(real);
    }

    std::optional<FolderIdentity> identity() override {
        struct stat own {};
        if (::fstat(fd(), &own) != 0) return std::nullopt;
        return FolderIdentity{static_cast<std::uint64_t>(own.st_dev), static_cast<std::uint64_t>(own.st_ino)};
    }

    OpenedChild openFolder(std::string_view name) override {
        const auto entry = SpelledIn(fd(), name);
        if (!entry) return {OpenedChild::Found::Gone, nullptr};
        const std::string windows = windowsFolder_ + entry->name + "\\";
        if (S_ISLNK(entry->own.st_mode)) {
            return {IsLinkToFolder(fd(), *entry) ? OpenedChild::Found::Link : OpenedChild::Found::NotFolder, nullptr};
        }
        if (!S_ISDIR(entry->own.st_mode)) return {OpenedChild::Found::NotFolder, nullptr};
        std::string host = hostFolder_ + "/" + entry->name;
        if (disk_.failList_.contains(host)) return {OpenedChild::Found::Locked, nullptr};
        // Swapped for a link since it was looked at: the open refuses to follow it.
        const int child = ::openat(fd(), entry->name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            if (errno == ELOOP || errno == ENOTDIR) return {OpenedChild::Found::Link, nullptr};
            return {errno == ENOENT ? OpenedChild::Found::Gone : OpenedChild::Found::Locked, nullptr};
        }
        UniqueDir dir(::fdopendir(child));
        if (!dir) {
            ::close(child);
            return {OpenedChild::Found::Locked, nullptr};
        }
        return {OpenedChild::Found::Folder,
                std::make_unique<Folder>(disk_, std::move(dir), windows, std::move(host))};
    }

    Removal deleteFile(std::string_view name) override {
        const auto entry = SpelledIn(fd(), name);
        if (!entry || S_ISDIR(entry->own.st_mode) || IsLinkToFolder(fd(), *entry)) return Removal::Refused;
        const std::string host = hostFolder_ + "/" + entry->name;
        const auto set = disk_.attributes_.find(host);
        const bool readOnly = set != disk_.attributes_.end() && (set->second & attr::ReadOnly) != 0;
        if (readOnly || disk_.failDelete_.contains(host) || !disk_.mayRemove(windowsFolder_ + entry->name))
            return Removal::Refused;
        // A folder put in the file's place since fails here, as Windows' delete of a file does.
        if (!disk_.pretending_ && ::unlinkat(fd(), entry->name.c_str(), 0) != 0) return Removal::Refused;
        disk_.noteRemoved(windowsFolder_ + entry->name, host);
        return Removal::Done;
    }

    Removal removeFolder(std::string_view name) override {
        const auto entry = SpelledIn(fd(), name);
        if (!entry) return Removal::Refused;
        const std::string host = hostFolder_ + "/" + entry->name;
        if (disk_.failRemove_.contains(host) || !disk_.mayRemove(windowsFolder_ + entry->name)) return Removal::Refused;
        // A link goes as a link, like a junction on Windows; its target is not looked at. What
        // stands there in the other form since fails: unlinkat refuses a folder without
        // AT_REMOVEDIR and a link with it.
        const bool link = IsLinkToFolder(fd(), *entry);
        if (!link && !S_ISDIR(entry->own.st_mode)) return Removal::Refused;
        const int flags = link ? 0 : AT_REMOVEDIR;
        if (!disk_.pretending_ && ::unlinkat(fd(), entry->name.c_str(), flags) != 0)
            return errno == ENOTEMPTY || errno == EEXIST ? Removal::NotEmpty : Removal::Refused;
        disk_.noteRemoved(windowsFolder_ + entry->name, host);
        return Removal::Done;
    }

private:
    int fd() const { return ::dirfd(dir_.get()); }

    TestDisk& disk_;
    UniqueDir dir_;
    std::string windowsFolder_;  // the Windows path it was reached by, ending in a backslash
    std::string hostFolder_;
    bool listed_ = false;
};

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

std::unique_ptr<OpenFolder> TestDisk::openFolder(std::string_view folder) {
    auto found = followed(folder);
    if (!found || !S_ISDIR(found->target.st_mode) || failList_.contains(found->path)) return nullptr;
    UniqueFd fd(::open(found->path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return nullptr;
    UniqueDir dir(::fdopendir(fd.get()));
    if (!dir) return nullptr;
    fd.release();  // the folder owns it now
    return std::make_unique<Folder>(*this, std::move(dir), AddPathSlash(folder), std::move(found->path));
}

bool TestDisk::mayRemove(std::string_view path) const {
    return !beforeRemoval || beforeRemoval(WithoutLongPathPrefix(path));
}

void TestDisk::noteListing(std::string_view folder) {
    if (!onList) return;
    const std::lock_guard one(onListCalls_);
    onList(folder);
}

bool TestDisk::erase(std::string_view path) {
    const auto entry = entryAt(path);
    if (!entry || !entry->own) return false;
    std::error_code error;
    return fs::remove_all(entry->path, error) > 0 && !error;  // a link goes as a link
}

void TestDisk::swapForLink(std::string_view folder, std::string_view movedTo, std::string_view target) {
    const std::string host = requireHostPath(folder);
    const std::string moved = requireHostPath(movedTo);
    fs::create_directories(fs::path(moved).parent_path());
    fs::rename(host, moved);
    fs::create_directory_symlink(requireHostPath(target), host);
}

std::optional<std::string> TestDisk::readFile(std::string_view path) const {
    const auto found = followed(path);
    if (!found || !S_ISREG(found->target.st_mode)) return std::nullopt;
    std::ifstream in(found->path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TestDisk::noteRemoved(std::string_view path, const std::string& host) {
    if (!attributes_.empty()) attributes_.erase(host);
    if (recording_) removed_.push_back(WithoutLongPathPrefix(path));
}

}  // namespace sorvex::test
