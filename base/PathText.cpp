#include "base/PathText.h"

#include <algorithm>

namespace sorvex {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string AddPathSlash(std::string_view path) {
    std::string result = Trim(path);
    if (!result.empty() && result.back() != '\\') result += '\\';
    return result;
}

bool IsNumeric(std::string_view text) {
    const std::string trimmed = Trim(text);
    return !trimmed.empty() && std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsAbsolutePath(std::string_view path) {
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/') &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    const bool share = path.size() >= 3 && path.starts_with("\\\\") && path[2] != '\\';
    return drive || share;
}

std::string FoldCase(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), AsciiLower);
    return folded;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string_view WithoutTrailingSlashes(std::string_view path) {
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
    return path;
}

std::string WithLongPathPrefix(std::string_view absolute) {
    if (absolute.starts_with("\\\\")) return "\\\\?\\UNC\\" + std::string(absolute.substr(2));
    return "\\\\?\\" + std::string(absolute);
}

std::string WithoutLongPathPrefix(std::string_view path) {
    if (path.starts_with("\\\\?\\UNC\\")) return "\\\\" + std::string(path.substr(8));
    if (path.starts_with("\\\\?\\")) return std::string(path.substr(4));
    return std::string(path);
}

}  // namespace sorvex
