#pragma once
// Reads the string table of the program's resource script, so native tests compare what the
// windows show with the very texts that Sorvex.exe carries.

#include <map>
#include <string>
#include <string_view>

namespace sorvex::test {

// The `id "text"` lines of every STRINGTABLE in the file, with the resource compiler's escapes
// (\r, \n, \t, \\, \" and a doubled quote) decoded. Throws when the file cannot be read.
std::map<unsigned, std::string> ReadStringTable(const std::string& rcPath);

}  // namespace sorvex::test
