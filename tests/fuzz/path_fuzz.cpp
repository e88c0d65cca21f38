// The path handling that decides what a sweep may touch, under libFuzzer: trimming and the
// absolute forms of a folder text, the child paths built from listed names, the containment of
// every walk in its top folder, and the refusal of protected folders. Every input meets one
// fixed tree on the test provider's disk, whose deletions are recorded and never done, so the
// properties are checked against the host's own view of that tree, not the program's.
//
// An input's first byte picks what it drives (its two low bits):
//   0, 1 ("A")  a folder text: byte 1 picks a starting text, byte 2 the remove flag, the rest is
//               appended; the text is trimmed, measured and swept
//   2 ("B")     a listed name: byte 1 picks what the entry is (0 file, 1 folder, 2 folder link),
//               the rest is its name, laid in an empty folder that is then swept
//   3 ("C")     a spelling of a protected folder: byte 1 picks the folder, byte 2 its root form
//               (0 plain, 1 \\?\, 2 \\.\, 3 the share \\localhost\C$), the rest rewrites it in
//               ways Windows reads as the same folder (letter case, separators, . and ..
//               segments, final dots and blanks)

#include "cleanup/Measure.h"
#include "cleanup/Sweep.h"
#include "cleanup/ProtectedFolders.h"
#include "base/PathText.h"
#include "cleanup/WalkPlaces.h"
#include "fakes/TestServices.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex::fuzz {
namespace {

namespace fs = std::filesystem;

// The test provider, except that deletions and removals are recorded and pretended: the tree
// stays as laid for every input, and a walk goes on past every entry it would delete.
class DryRunServices final : public test::TestServices {
public:
    DryRunServices() { pretendDeletions(); }

    // What the walks attempted since the last call, in the verbatim form that names each entry
    // exactly as it was listed ("x." is not "x").
    std::vector<std::string> takeAttempts() {
        std::vector<std::string> attempts;
        for (std::size_t i = seen_; i < removed().size(); ++i) attempts.push_back(WithLongPathPrefix(removed()[i]));
        seen_ = removed().size();
        return attempts;
    }

private:
    std::size_t seen_ = 0;
};

[[noreturn]] void Broken(const char* property, std::string_view detail) {
    std::fprintf(stderr, "broken property: %s\n  %.*s\n", property, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void Require(bool holds, const char* property, std::string_view detail) {
    if (!holds) Broken(property, detail);
}

bool IsSameOrBelow(const fs::path& inner, const fs::path& outer) {
    const std::string a = inner.string();
    const std::string b = outer.string();
    return a == b || (a.size() > b.size() && a.starts_with(b) && a[b.size()] == '/');
}

const char* const kCacheNames[] = {"x.", "x ", "x", ".. ", "...", " ", "   ", "a\\b", "Default.", "UPPER", "upper",
                                   "中文", "..\t", "con", "x..", ". x"};

// The tree every input meets: the system's known folders with a file in each, a product folder
// with names Windows rewrites and links to a known folder, a drive root and the profile, and an
// administrative share onto drive C.
struct Machine {
    DryRunServices sys;
    fs::path realRoot;  // the host folder of drive C's parent, links resolved
    std::vector<fs::path> protectedHosts;
    std::unique_ptr<OpenFolder> box;  // an empty folder for listed names
    fs::path boxHost;

    Machine() {
        for (const std::string& known : sys.protectedFolders()) sys.makeFile(known + "\\keep.txt", "sentinel");
        sys.makeFile("C:\\Users\\tester\\AppData\\Roaming\\Tencent\\Logs\\a.log");
        // Laid by their host names: a Windows path would lose the final dots and blanks.
        sys.makeFile("C:\\QQ\\Cache\\sub\\deep.dat");
        const fs::path cache = sys.hostPath("C:\\QQ\\Cache");
        for (const char* name : kCacheNames) std::ofstream(cache / name) << name;
        fs::create_directory(cache / "sub" / "x.");
        std::ofstream(cache / "sub" / "x." / "deeper.dat") << "deeper";
        sys.makeFile("C:\\QQ\\12345\\CacheFolder\\junk.dat");
        sys.makeFile("D:\\Data\\file.dat");
        sys.makeFolderLink("C:\\QQ\\Cache\\toWindows", "C:\\Windows");
        sys.makeFolderLink("C:\\QQ\\Cache\\toProfile", "C:\\Users\\tester");
        sys.makeFolderLink("C:\\QQ\\Cache\\toRoot", "C:\\");
        sys.makeFolderLink("C:\\QQ\\Linked", "D:\\Data");
        sys.makeShareAlias("\\\\localhost\\C$", "C:\\");
        sys.makeFolder("C:\\Scratch\\box");
        realRoot = fs::canonical(fs::path(sys.hostPath("C:\\")).parent_path());
        for (const std::string& known : sys.protectedFolders()) protectedHosts.push_back(fs::canonical(sys.hostPath(known)));
        box = walk::OpenTop(sys, *walk::TopName(sys, "C:\\Scratch\\box"));
        boxHost = fs::canonical(sys.hostPath("C:\\Scratch\\box"));
    }

    // The existing folder a Windows path names, every link followed; nothing when it names none.
    std::optional<fs::path> realFolder(std::string_view path) const {
        const std::string host = sys.hostPath(path);
        std::error_code error;
        if (host.empty() || !fs::is_directory(host, error)) return std::nullopt;
        fs::path real = fs::canonical(host, error);
        if (error) return std::nullopt;
        return real;
    }

    // A drive or share root, or a known folder or a folder holding one.
    bool mustBeRefused(const fs::path& real) const {
        const fs::path below = real.lexically_relative(realRoot);
        const auto depth = static_cast<std::size_t>(std::distance(below.begin(), below.end()));
        if (below.empty() || *below.begin() == ".." || depth <= 1 || (*below.begin() == "UNC" && depth <= 3)) return true;
        for (const fs::path& known : protectedHosts)
            if (IsSameOrBelow(known, real)) return true;
        return false;
    }
};

Machine& TheMachine() {
    static Machine machine;  // laid once: every input meets the same tree
    return machine;
}

// Every attempted deletion lies strictly inside `top`, names an entry that is really there, and
// is the top itself only when its removal was asked for.
void RequireInside(const Machine& m, const std::vector<std::string>& attempts, const fs::path& top, bool remove,
                   std::string_view text) {
    for (const std::string& attempt : attempts) {
        const std::string host = m.sys.hostPath(attempt);
        const std::string detail = std::string(text) + " -> " + attempt;
        Require(!host.empty(), "a deletion names a host entry", detail);
        std::error_code error;
        Require(fs::symlink_status(host, error).type() != fs::file_type::not_found, "a deletion names a listed entry",
                detail);
        const fs::path entry = fs::path(host);
        const fs::path parent = fs::canonical(entry.parent_path(), error);
        if (!error && IsSameOrBelow(parent, top)) continue;
        // Only the top folder's own removal lies outside it.
        Require(remove && fs::canonical(entry, error) == top, "every deletion lies inside the folder swept", detail);
    }
}

void CheckAddPathSlash(std::string_view text) {
    const std::string trimmed = Trim(text);
    const std::string slashed = AddPathSlash(text);
    Require(slashed.empty() == trimmed.empty(), "AddPathSlash is empty only for a blank text", text);
    Require(slashed.starts_with(trimmed), "AddPathSlash keeps the trimmed text", text);
    Require(slashed.empty() || (slashed.back() == '\\' && slashed.size() - trimmed.size() <= 1),
            "AddPathSlash ends in one added backslash at most", text);
    Require(AddPathSlash(slashed) == slashed, "AddPathSlash of its own result changes nothing", text);
}

// A folder text from the registry, a settings file or a caller.
void FolderText(Machine& m, std::string_view input) {
    static const char* const kStarts[] = {"",           "C:\\",           "C:\\QQ\\Cache",      "C:\\QQ\\Cache\\",
                                          "C:\\Users\\tester", "\\\\?\\C:\\QQ\\", "\\\\localhost\\C$\\", "\\\\.\\C:\\"};
    const std::size_t start = input.empty() ? 0 : static_cast<unsigned char>(input[0]) % std::size(kStarts);
    const bool remove = input.size() > 1 && (input[1] & 1) != 0;
    const std::string text = kStarts[start] + std::string(input.substr(std::min<std::size_t>(input.size(), 2)));

    CheckAddPathSlash(text);
    const std::optional<fs::path> top = m.realFolder(Trim(text));
    if (top && m.mustBeRefused(*top))
        Require(IsProtectedFolder(m.sys, Trim(text)), "a protected folder is known", text);

    m.sys.takeAttempts();
    const bool swept = ClearFolder(m.sys, text, remove);
    const std::vector<std::string> attempts = m.sys.takeAttempts();
    if (!top) {
        Require(attempts.empty(), "a text naming no folder deletes nothing", text);
    } else if (m.mustBeRefused(*top)) {
        // Refused (false), or taken for missing (true) where the text as given names nothing.
        Require(attempts.empty() && (!swept || !m.sys.folderExists(text)), "a protected folder is refused untouched", text);
    } else {
        RequireInside(m, attempts, *top, remove, text);
    }

    const FolderFigures figures = MeasureFolder(m.sys, text);
    Require(figures.files >= 0 && figures.bytes >= 0, "figures are never negative", text);
}

// A name as a listing gives it, for an entry of an otherwise empty folder.
void ListedName(Machine& m, std::string_view input) {
    const int kind = input.empty() ? 0 : static_cast<unsigned char>(input[0]) % 3;
    const std::string name(input.substr(std::min<std::size_t>(input.size(), 1)));

    // Opened from its folder by the listed name alone, a subfolder is that entry of that folder and no other.
    if (const OpenedChild inner = walk::Enter(*m.box, name); inner.folder) {
        const std::string host = m.sys.hostPath(inner.folder->resolvedName());
        Require(host.empty() || fs::path(host) == m.boxHost / name, "a subfolder opened is its entry of its folder",
                name + " -> " + inner.folder->resolvedName());
    }

    // What the host cannot hold, no listing gives.
    if (name.empty() || name == "." || name == ".." || name.size() > 255 ||
        name.find_first_of(std::string("/\0", 2)) != std::string::npos)
        return;
    const fs::path entry = m.boxHost / name;
    std::error_code error;
    if (kind == 0) {
        std::ofstream(entry) << "file";
    } else if (kind == 1) {
        if (fs::create_directory(entry, error)) std::ofstream(entry / "inner.dat") << "inner";
    } else {
        fs::create_directory_symlink(m.sys.hostPath("C:\\Windows"), entry, error);
    }
    if (error) return;

    m.sys.takeAttempts();
    ClearFolder(m.sys, "C:\\Scratch\\box", false);
    const std::vector<std::string> attempts = m.sys.takeAttempts();
    for (const std::string& attempt : attempts) {
        const fs::path host = m.sys.hostPath(attempt);
        Require(host == entry || host == entry / "inner.dat", "a sweep deletes only what its folder lists",
                name + " -> " + attempt);
    }
    // Listed names are used as listed: a name Windows would rewrite ("x.", ".. ") is still its entry.
    if (kind == 0 && name.find('\\') == std::string::npos)
        Require(attempts.size() == 1, "a listed file is deleted by its own name", name);
    MeasureFolder(m.sys, "C:\\Scratch\\box");
    fs::remove_all(entry, error);  // a link goes as a link
}

// Reads the rewriting choices one byte at a time; the defaults once they run out.
class Choices {
public:
    explicit Choices(std::string_view bytes) : bytes_(bytes) {}
    unsigned next(unsigned range) {
        if (bytes_.empty()) return 0;
        const auto c = static_cast<unsigned char>(bytes_.front());
        bytes_.remove_prefix(1);
        return c % range;
    }

private:
    std::string_view bytes_;
};

char FlipCase(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// `known` ("C:\Users\tester") spelled another way that Windows reads as the same folder.
std::string Respelled(std::string_view known, unsigned form, Choices& choose) {
    std::string body;  // below the drive: "\Users\tester"
    const std::string_view rest = known.substr(2);
    const bool verbatim = form == 1;
    // Through the share only the file system knows the folder, by its identity; the test disk's
    // names keep their letter case as the host's do, so below the share the case stays as it is.
    const bool keepCase = form == 3;
    static const char* const kSeparators[] = {"\\", "/", "\\\\", "\\.\\", "/./", "\\zz\\..\\", "\\/"};
    for (const char c : rest) {
        if (c == '\\' && !verbatim) {
            body += kSeparators[choose.next(std::size(kSeparators))];
        } else {
            body += IsLetter(c) && !keepCase && choose.next(2) == 1 ? FlipCase(c) : c;
        }
    }
    // A verbatim path names exactly what it spells; only letter case and a final backslash are free.
    static const char* const kEnds[] = {"", "\\", ".", " ", ". .", "\\.", "\\x\\..", "  ", "...", "/"};
    body += verbatim ? (choose.next(2) == 1 ? "\\" : "") : kEnds[choose.next(std::size(kEnds))];
    const char drive = choose.next(2) == 1 ? FlipCase(known[0]) : known[0];
    switch (form) {
    case 1: return "\\\\?\\" + std::string{drive, ':'} + body;
    case 2: return "\\\\.\\" + std::string{drive, ':'} + body;
    case 3: return (choose.next(2) == 1 ? "\\\\LOCALHOST\\c$" : "\\\\localhost\\C$") + body;
    default: return std::string{drive, ':'} + body;
    }
}

void ProtectedSpelling(Machine& m, std::string_view input) {
    const std::vector<std::string> known = m.sys.protectedFolders();
    const std::size_t which = input.empty() ? 0 : static_cast<unsigned char>(input[0]) % known.size();
    const unsigned form = input.size() > 1 ? static_cast<unsigned char>(input[1]) % 4 : 0;
    Choices choose(input.substr(std::min<std::size_t>(input.size(), 2)));
    const std::string spelling = Respelled(known[which], form, choose);

    Require(IsProtectedFolder(m.sys, spelling), "no spelling of a protected folder passes as unprotected", spelling);
    m.sys.takeAttempts();
    for (const bool remove : {false, true}) {
        ClearFolder(m.sys, spelling, remove);
        Require(m.sys.takeAttempts().empty(), "no spelling of a protected folder is swept", spelling);
    }
}

}  // namespace
}  // namespace sorvex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sorvex::fuzz;
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Machine& machine = TheMachine();
    switch (input[0] & 3) {
    case 2: ListedName(machine, input.substr(1)); break;
    case 3: ProtectedSpelling(machine, input.substr(1)); break;
    default: FolderText(machine, input.substr(1)); break;
    }
    return 0;
}
