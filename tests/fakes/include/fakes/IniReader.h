#pragma once
// INI files read with the rules of Windows' own reader (GetPrivateProfileStringW and
// GetPrivateProfileIntW), which the Win32 provider calls; the rules follow Microsoft's
// documentation and Wine's kernel32 profile code, so native and Wine runs read alike.
//   - Lines are trimmed of white space. "[name]" opens a section; its name is the text up to the
//     last "]", not trimmed. A line starting with ";" is a comment.
//   - "key=value": the key is trimmed, the value is trimmed. A line without "=" is a key without
//     a value, which reads as missing.
//   - Sections and keys are found without regard to letter case, the asked names trimmed; only
//     the first section of a name is searched, and its first key of the name counts.
//   - The text, or the default when the file, section or key is missing, loses one pair of
//     surrounding quotes (both " or both '). The default first loses its trailing blanks.
// A file is decoded by its byte-order mark: UTF-16 (FF FE or FE FF) or UTF-8 (EF BB BF); one
// without a mark is in the system's ANSI code page, 936 on the products' Chinese systems, as the
// products write their files there.

#include <optional>
#include <string>
#include <string_view>

namespace sorvex::test {

// The bytes the products write for a text in their INI files: the ANSI code page's, with "?" for a
// character it does not hold.
std::string AnsiText(std::string_view utf8);

// `content` is the file's text, nothing when the file does not exist.
std::string IniText(const std::optional<std::string>& content, std::string_view section, std::string_view key,
                    std::string_view fallback);

// The key's text read as GetPrivateProfileIntW reads it: the default when the text is empty or
// missing; otherwise leading blanks, a sign, an optional "0x", "0o" or "0b" base prefix and the
// digits up to the first character that is not one, in unsigned 32-bit arithmetic. A text with no
// digits there gives 0, not the default ("abc" is 0, "12abc" is 12).
int IniInteger(const std::optional<std::string>& content, std::string_view section, std::string_view key,
               int fallback);

}  // namespace sorvex::test
