#pragma once
// What a command line asks sorvex-cli to do, parsed with CLI11. Nothing here looks at the machine:
// product and category names are checked against the products once a command runs.

#include <optional>
#include <string>
#include <vector>

namespace sorvex::cli {

enum class Command { Products, Analyze, Clean };

// The four products, named on the command line as qq2008, qq2009, qqgame and qqlive.
enum class ProductId { Qq2008, Qq2009, QqGame, QqLive };

struct Request {
    Command command = Command::Products;
    std::optional<ProductId> product;      // analyze and clean
    std::vector<std::string> categories;   // --category, as given: a name or a number
    bool recommended = false;
    bool all = false;
    bool dryRun = false;
    bool yes = false;
    bool json = false;
};

// The outcome of parsing: a request, or the text to show and whether it is help (asked for, exit
// 0) or a usage error (exit 2). An error's text ends with the usage line of its command.
struct Parsed {
    std::optional<Request> request;
    std::string text;
    bool isHelp = false;
};

// `arguments` are the command line's words after the program name, in UTF-8.
Parsed ParseCommandLine(const std::vector<std::string>& arguments);

// The name a product is given on the command line ("qq2008").
const char* CommandLineName(ProductId product);

}  // namespace sorvex::cli
