/*
 * Collects the numbered strings of a resource script's string tables, line by line, into a map
 * from id to unescaped text.
 */
#include "fakes/ResourceStrings.h"

#include <fstream>
#include <stdexcept>

namespace sorvex::test {

namespace {

std::string Unescape(std::string_view quoted) {
    std::string text;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        const char c = quoted[i];
        // A doubled quote stands for one, so `say ""hi""` becomes `say "hi"`.
        if (c == '"' && i + 1 < quoted.size() && quoted[i + 1] == '"') {
            text += '"';
            ++i;
        } else if (c == '\\' && i + 1 < quoted.size()) {
            const char e = quoted[++i];
            // Any other escaped character stands for itself, which turns a doubled backslash into
            // one.
            text += e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace

std::map<unsigned, std::string> ReadStringTable(const std::string& rcPath) {
    std::ifstream in(rcPath);
    if (!in) throw std::runtime_error("cannot read " + rcPath);
    std::map<unsigned, std::string> table;
    bool inTable = false;
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        const std::string_view rest = std::string_view(line).substr(first);
        if (rest.starts_with("STRINGTABLE")) inTable = true;
        if (!inTable) continue;
        if (rest.starts_with("END")) inTable = false;
        const auto open = rest.find('"');
        const auto close = rest.rfind('"');
        // Only lines starting with a decimal digit and holding a quoted text count, which also
        // passes over BEGIN and END.
        if (rest.empty() || rest[0] < '0' || rest[0] > '9' || open == std::string_view::npos || close <= open) continue;
        // `stoul` stops at the comma, so `101, "Open"` is stored under 101; a repeated id keeps
        // its last text.
        table[static_cast<unsigned>(std::stoul(std::string(rest.substr(0, open))))] =
            Unescape(rest.substr(open + 1, close - open - 1));
    }
    return table;
}

}  // namespace sorvex::test
