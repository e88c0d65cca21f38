#include "fakes/WindowsRules.h"

#include <algorithm>
#include <vector>

namespace sorvex::test {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

std::vector<std::string_view> SplitAtBackslashes(std::string_view text) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const auto end = std::min(text.find('\\'), text.size());
        if (end > 0) parts.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return parts;
}

// NormalWindowsPath of a path without the long-path prefix.
std::string NormalForm(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return {};
    std::string text(path);
    std::replace(text.begin(), text.end(), '/', '\\');

    std::string result;
    std::vector<std::string_view> parts;
    if (text.size() >= 3 && IsAsciiLetter(text[0]) && text[1] == ':' && text[2] == '\\') {
        result = {AsciiUpper(text[0]), ':'};
        parts = SplitAtBackslashes(std::string_view(text).substr(3));
    } else if (text.size() >= 3 && text.starts_with("\\\\") && text[2] != '\\') {
        parts = SplitAtBackslashes(std::string_view(text).substr(2));
        // Server and share form the root, which ".." cannot climb above.
        const std::size_t rootParts = std::min<std::size_t>(parts.size(), 2);
        if (std::any_of(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(rootParts), IsDotName)) return {};
        result.push_back('\\');
        for (std::size_t i = 0; i < rootParts; ++i) {
            result += '\\';
            result += parts[i];
        }
        parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(rootParts));
    } else {
        return {};
    }

    const bool trailingSlash = text.back() == '\\';
    std::vector<std::string_view> kept;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        if (part == "..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        if (part == ".") continue;
        // Windows drops the trailing blanks and dots of the last name and one dot before a
        // backslash, so "Documents " and "Documents." are the folder Documents.
        if (i + 1 == parts.size() && !trailingSlash) {
            while (!part.empty() && (part.back() == ' ' || part.back() == '.')) part.remove_suffix(1);
        } else if (part.ends_with('.')) {
            part.remove_suffix(1);
        }
        if (!part.empty()) kept.push_back(part);
    }
    for (const auto part : kept) {
        result += '\\';
        result += part;
    }
    const bool bareDrive = result.size() == 2;
    if (bareDrive || trailingSlash) result += '\\';
    return result;
}

// A verbatim path without its prefix, taken as written: Windows hands "\\?\C:\a \b." to the file
// system unchanged, which names the entries "a " and "b.". Only the drive letter's case does not
// matter. Empty when a name is empty (a doubled backslash) or holds a forward slash, which no
// entry is named by; a final backslash is kept.
std::string VerbatimForm(std::string_view path) {
    if (path.find('\0') != std::string_view::npos || path.find('/') != std::string_view::npos) return {};
    std::string result;
    std::string_view names;
    if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && path[2] == '\\') {
        result = {AsciiUpper(path[0]), ':', '\\'};
        names = path.substr(3);
    } else if (path.size() >= 3 && path.starts_with("\\\\") && path[2] != '\\') {
        result = "\\\\";
        names = path.substr(2);
    } else {
        return {};
    }
    if (names.ends_with('\\')) names.remove_suffix(1);
    if (!names.empty() && (names.starts_with('\\') || names.find("\\\\") != std::string_view::npos)) return {};
    result += names;
    if (path.ends_with('\\') && !result.ends_with('\\')) result += '\\';
    return result;
}

// True when a name of the path is "." or "..": no file-system entry is named so, and on the host
// such a name would climb.
bool HasDotName(std::string_view path) {
    const auto names = SplitAtBackslashes(path);
    return std::any_of(names.begin(), names.end(), IsDotName);
}

}  // namespace

std::string NormalWindowsPath(std::string_view path) {
    // Windows leaves a long-path form as it is.
    if (path.starts_with("\\\\?\\")) return VerbatimForm(WithoutLongPathPrefix(path)).empty() ? "" : std::string(path);
    return NormalForm(path);
}

std::string HostPathFor(const std::string& root, std::string_view windowsPath) {
    // A verbatim path names exactly what it spells; any other is normalised first, as Windows does.
    std::string normal = windowsPath.starts_with("\\\\?\\") ? VerbatimForm(WithoutLongPathPrefix(windowsPath))
                                                          : NormalForm(windowsPath);
    if (normal.empty() || HasDotName(normal)) return {};
    while (normal.back() == '\\') normal.pop_back();
    std::string host = root;
    if (normal[1] == ':') {
        host += '/';
        host += normal[0];
        host.append(normal, 2);
    } else {
        // Server and share names are found without regard to letter case, as the drive letter is.
        const std::size_t serverEnd = normal.find('\\', 2);
        const std::size_t shareEnd = serverEnd == std::string::npos ? normal.size()
                                                                     : std::min(normal.find('\\', serverEnd + 1), normal.size());
        host += "/UNC";
        host += FoldCase(std::string_view(normal).substr(1, shareEnd - 1));
        host.append(normal, shareEnd);
    }
    std::replace(host.begin() + static_cast<std::ptrdiff_t>(root.size()), host.end(), '\\', '/');
    return host;
}

}  // namespace sorvex::test
