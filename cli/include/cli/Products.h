#pragma once
// The four products as the command line sees them: where each keeps its files and how that was
// found, and its categories. Each is read from the product itself (products/), the same
// description the windows are views over, so the command line and the windows find, list and
// sweep alike.

#include "cli/CommandLine.h"
#include "cli/Report.h"
#include "cleanup/Sweep.h"
#include "platform/Services.h"
#include "products/Product.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex::cli {

struct CategoryChoice {
    std::string name;
    bool recommended = false;
};

class Product {
public:
    virtual ~Product() = default;
    // Where the product keeps its files, found afresh as a window opening finds it.
    virtual ProductReport find() = 0;
    // Its categories in the windows' order; the command line numbers them from 1.
    virtual std::vector<CategoryChoice> categories() const = 0;
    // Whether its program runs from where find() found it, as the windows check before a sweep.
    virtual bool isRunning() = 0;
    // Its program's file name, as the process list names it.
    virtual std::string_view programName() const = 0;
    // Hands the categories `chosen` names (indexes into categories()) below where find() found
    // the product to the run, as its window hands its ticked ones: a planning run lists what
    // would go, a deleting run deletes it.
    virtual void sweep(SweepRun& run, const IsTicked& chosen) = 0;
};

// `app` is the windows' application context, which outlives the product.
std::unique_ptr<Product> OpenProduct(Services& sys, ProductId id);

// Every product, in the chooser's order.
inline constexpr ProductId kAllProducts[] = {ProductId::Qq2008, ProductId::Qq2009, ProductId::QqGame, ProductId::QqLive};

// The categories a command line chose, as indexes into the product's choices, or the word that
// names none of them.
struct Choice {
    std::vector<int> chosen;
    std::optional<std::string> unknown;
};

// The categories `request` names in `choices`: its --category words (a name as the windows show
// it, ASCII letters in any case, or a number from 1), the recommended ones, or all.
Choice ChosenCategories(const std::vector<CategoryChoice>& choices, const Request& request);

// The sentence for a category word that names none of the product's, listing them with their numbers.
std::string UnknownCategoryText(const std::string& productName, const std::vector<CategoryChoice>& choices,
                                const std::string& word);

}  // namespace sorvex::cli
