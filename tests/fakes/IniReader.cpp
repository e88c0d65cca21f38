#include "fakes/IniReader.h"

#include "fakes/WindowsRules.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <system_error>
#include <type_traits>

namespace sorvex::test {

namespace {

// White space as the reader sees it, including a carriage return and the DOS end-of-file mark.
bool IsIniSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsIniSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsIniSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

std::string_view NextLine(std::string_view& content) {
    const auto end = content.find('\n');
    const std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    return line;
}

// The key's text as the file writes it; nothing when the section or key is missing or the key's
// line has no "=".
std::optional<std::string_view> FindValue(std::string_view content, std::string_view section, std::string_view key) {
    section = Trimmed(section);
    key = Trimmed(key);
    bool inSection = false;
    while (!content.empty()) {
        const std::string_view line = Trimmed(NextLine(content));
        if (line.empty() || line.front() == ';') continue;
        const auto close = line.rfind(']');
        if (line.front() == '[' && close != std::string_view::npos) {
            if (inSection) return std::nullopt;  // a later section of the same name is not searched
            inSection = SameName(line.substr(1, close - 1), section);
            continue;
        }
        if (!inSection) continue;
        const auto equals = line.find('=');
        if (!SameName(Trimmed(line.substr(0, equals)), key)) continue;
        if (equals == std::string_view::npos) return std::nullopt;
        return Trimmed(line.substr(equals + 1));
    }
    return std::nullopt;
}

// The code page a file without a byte-order mark is read in: the system's ANSI code page, 936 on
// the Chinese systems the products run on and in the Wine prefixes of the e2e tests.
constexpr const char* kAnsiCodePage = "CP936";

struct IconvCloser {
    void operator()(iconv_t converter) const { ::iconv_close(converter); }
};

// `bytes` in the charset `from` as the charset `to`; a sequence that is not one of `from`'s becomes
// `replacement` and the reading goes on after one unit of `unitSize` bytes, as the platform's
// conversion does.
std::string Converted(std::string_view bytes, const char* from, const char* to, std::size_t unitSize,
                      std::string_view replacement) {
    const std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser> converter(::iconv_open(to, from));
    if (converter.get() == reinterpret_cast<iconv_t>(-1)) throw std::system_error(errno, std::generic_category(), from);
    std::string out;
    std::string input(bytes);
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outNext = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = ::iconv(converter.get(), &in, &inLeft, &outNext, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outNext - buffer));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        if (errno == EINVAL && inLeft < unitSize) break;  // a final unit cut short is dropped
        out += replacement;
        const std::size_t skipped = std::min(unitSize, inLeft);
        in += skipped;
        inLeft -= skipped;
    }
    return out;
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

std::string ToUtf8(std::string_view bytes, const char* charset, std::size_t unitSize) {
    return Converted(bytes, charset, "UTF-8", unitSize, kReplacementCharacter);
}

// The file's text as UTF-8, decoded as the platform's reader decodes it: by its byte-order mark
// (UTF-16 in either order, UTF-8), and without one in the ANSI code page.
std::string DecodedText(std::string_view content) {
    if (content.starts_with("\xFF\xFE")) return ToUtf8(content.substr(2), "UTF-16LE", 2);
    if (content.starts_with("\xFE\xFF")) return ToUtf8(content.substr(2), "UTF-16BE", 2);
    if (content.starts_with("\xEF\xBB\xBF")) return std::string(content.substr(3));
    return ToUtf8(content, kAnsiCodePage, 1);
}

std::string_view WithoutQuotes(std::string_view text) {
    const bool quoted =
        text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
    return quoted ? text.substr(1, text.size() - 2) : text;
}

// RtlUnicodeStringToInteger with base 0, which GetPrivateProfileIntW applies to the text.
std::uint32_t LeadingNumber(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    const bool minus = text.starts_with('-');
    if (minus || text.starts_with('+')) text.remove_prefix(1);
    std::uint32_t base = 10;
    if (text.starts_with("0b")) base = 2;
    if (text.starts_with("0o")) base = 8;
    if (text.starts_with("0x")) base = 16;
    if (base != 10) text.remove_prefix(2);
    std::uint32_t total = 0;
    for (const char c : text) {
        std::uint32_t digit = base;
        if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
        if (c >= 'a' && c <= 'z') digit = static_cast<std::uint32_t>(c - 'a' + 10);
        if (c >= 'A' && c <= 'Z') digit = static_cast<std::uint32_t>(c - 'A' + 10);
        if (digit >= base) break;
        total = total * base + digit;
    }
    return minus ? 0u - total : total;
}

}  // namespace

std::string AnsiText(std::string_view utf8) { return Converted(utf8, "UTF-8", kAnsiCodePage, 1, "?"); }

std::string IniText(const std::optional<std::string>& content, std::string_view section, std::string_view key,
                    std::string_view fallback) {
    while (fallback.ends_with(' ')) fallback.remove_suffix(1);
    std::string_view text = fallback;
    std::string decoded;
    if (content) {
        decoded = DecodedText(*content);
        if (const auto value = FindValue(decoded, section, key)) text = *value;
    }
    return std::string(WithoutQuotes(text));
}

int IniInteger(const std::optional<std::string>& content, std::string_view section, std::string_view key,
               int fallback) {
    const std::string text = IniText(content, section, key, "");
    return text.empty() ? fallback : static_cast<int>(LeadingNumber(text));
}

}  // namespace sorvex::test
