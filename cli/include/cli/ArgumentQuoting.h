#pragma once
// A command line for Windows from separate words: each word quoted so that the program's start-up
// code (CommandLineToArgvW and the C runtime's rules) gives back exactly that word.

#include <string>
#include <string_view>
#include <vector>

namespace sorvex::cli {

// `word` as it must stand in a command line: as it is when it holds no blank, tab or quote and is
// not empty; otherwise in quotes, with a quote inside it and the backslashes before one, or
// before the closing quote, escaped by backslashes.
std::string QuotedArgument(std::string_view word);

// The words, each quoted, joined by blanks.
std::string CommandLineOf(const std::vector<std::string>& words);

}  // namespace sorvex::cli
