#include "fakes/IniReader.h"

#include "fakes/WindowsRules.h"

#include <cstdint>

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
    if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
    section = Trimmed(section);
    key = Trimmed(key);
    if (key.empty()) return std::nullopt;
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

void AppendUtf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 text after its byte-order mark, as UTF-8; a lone surrogate becomes U+FFFD and an odd
// final byte is dropped.
std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint32_t code = unit(i);
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        AppendUtf8(code, out);
    }
    return out;
}

// The file's text as UTF-8: a UTF-16 file (byte-order mark FF FE or FE FF) is decoded, as the
// platform's reader does; any other is taken as it is.
std::string DecodedText(const std::string& content) {
    if (content.starts_with("\xFF\xFE")) return FromUtf16(std::string_view(content).substr(2), false);
    if (content.starts_with("\xFE\xFF")) return FromUtf16(std::string_view(content).substr(2), true);
    return content;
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
