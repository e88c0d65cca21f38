#pragma once
// The one crossing between the program's UTF-8 texts and the UTF-16 of the Win32 wide APIs.
// Invalid sequences become U+FFFD rather than failing: a name the system gave us is always shown.

#include <string>
#include <string_view>

namespace win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The same crossing for bytes in another code page (a console's, for pipes and files): characters
// the code page lacks become its default character, bytes it cannot read U+FFFD.
std::wstring WidenFrom(std::string_view bytes, unsigned codePage);
std::string NarrowTo(std::wstring_view utf16, unsigned codePage);

}  // namespace win32
