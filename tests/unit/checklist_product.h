#pragma once
// One checklist product as the product suite (checklist_products_test.cpp) sees it: the product
// itself and how to sweep it where it is located, how to open its window, how to lay out an installation with a file in every category and names its keep
// lists spare, where its folder is registered, and the texts and rules its window carries. Each
// product's own file (qq2008_installation.h, ...) fills one of these; the behaviour the three
// share is tested once over all of them.

#include "cleaners/AppContext.h"
#include "cleaners/ChecklistWindow.h"
#include "fakes/TestServices.h"
#include "products/Product.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sorvex::test {

// What no category empties.
inline constexpr int kUntouched = -1;

// A file of a laid-out installation: the category whose sweep walks over it, whether that sweep
// spares it, and whether the run's before/after figures count it.
struct LaidFile {
    std::string path;
    int category = kUntouched;
    bool spared = false;
    bool measured = true;
};

// A folder a category empties: it stays, emptied, unless the category removes it as well.
struct CategoryFolder {
    std::string path;
    int category;
    bool removed = false;
};

struct Installation {
    std::vector<LaidFile> files;
    std::vector<CategoryFolder> folders;
};

// A registration that names no valid installation folder, laid over a machine that holds one.
struct InvalidRegistration {
    std::string name;
    std::function<void(TestServices&)> registration;
};

struct ChecklistProduct {
    std::string name;
    const InstalledProduct& (*product)();
    // Locates the product on the machine as it stands and hands the `ticked` categories to the run.
    std::function<void(TestServices&, SweepRun&, const IsTicked&)> sweep;
    std::function<std::unique_ptr<ChecklistWindow>(TestServices&, AppContext&)> open;
    // Where the product is usually installed.
    std::string install;
    RegistryText registration;
    // Sets up the machine around the product and lays out an installation in `install` (a final
    // backslash allowed); gives what it laid. The folder is registered apart, with `registration`.
    std::function<Installation(TestServices&, const std::string& install)> layOut;
    std::vector<InvalidRegistration> invalidRegistrations;

    // The window's texts.
    std::string titleSuffix;
    std::string pathLabel;
    std::string pathHint;
    std::string megabyteChartTitle;
    std::optional<std::string> note;  // nothing: the window has no note
    std::string browsePrompt;
    // Prepares the machine for the Browse prompt (the QQ2008 window reads it from the string table).
    std::function<void(TestServices&)> prepareBrowsePrompt = [](TestServices&) {};
    std::string validationFailure;
    bool confirmsBeforeValidating = false;
    bool recommendsAtCreation = true;
    bool warnsOnSelectAll = true;
};

// GoogleTest names a product by its name, not its bytes.
inline void PrintTo(const ChecklistProduct& product, std::ostream* out) { *out << product.name; }

inline void Register(TestServices& sys, const ChecklistProduct& product, std::string_view folder) {
    const RegistryText& where = product.registration;
    sys.setRegistryValue(where.root, where.key, where.value, folder);
}

}  // namespace sorvex::test
