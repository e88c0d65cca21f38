#pragma once
// What the four products share as data: a category as a user reads it, where a place was found,
// the program that must not run while a sweep deletes, and the checklist products' description
// (their categories, the registry value naming their installation folder and the check that it
// holds them).

#include "cleanup/Sweep.h"
#include "platform/Services.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex {

// Whether a category (its place in the product's category table) is to be swept; asked when the
// sweep reaches it.
using IsTicked = std::function<bool(int category)>;

struct CategoryText {
    std::string_view caption;
    bool recommended;
    std::string_view hint;
};

// The captions, recommendations and hints of a category table whose rows start with their text.
template <typename Row>
std::vector<CategoryText> TextsOf(std::span<const Row> rows) {
    std::vector<CategoryText> texts;
    for (const Row& row : rows) texts.push_back(row.text);
    return texts;
}

// A product's program, as the prompt names the product and the process list names its file.
struct ProductProgram {
    std::string_view productName;
    std::string_view fileName;
};

struct RegistryText {
    RegistryRoot root;
    std::string_view key;
    std::string_view value;
};

// The text of a registry value, exactly as it stands; empty when the key or the value is missing.
std::string ReadRegistryText(Registry& registry, const RegistryText& where);

// How a place was found, and where: the registry value ("HKEY_LOCAL_MACHINE\key\value"), the
// settings file with its section and key ("user.ini [Cache] Directory"), or the environment
// variable ("APPDATA", with what follows it below).
struct FoundBy {
    enum class Kind { Registry, SettingsFile, Environment };
    Kind kind;
    std::string source;

    static FoundBy Registry(const RegistryText& where);
    static FoundBy SettingsFile(std::string_view file, std::string_view section, std::string_view key);
    static FoundBy Environment(std::string_view variable, std::string_view below = {});
};

// One place a product keeps its files: its role ("installation", "userData", "cache" ...), the
// folder or file (empty when none was found) and how it was found.
struct Place {
    std::string role;
    std::string path;
    FoundBy foundBy;
};

// A path that is not absolute would be resolved against the working folder: it names nothing here.
bool IsExistingFolder(FileSystem& files, std::string_view path);
bool IsExistingFile(FileSystem& files, std::string_view path);

// The account folders directly below `base` (which ends in a backslash): folders whose names are
// 5 to 10 characters, digits once trimmed. Each is `base` + the name exactly as listed + one
// backslash, in listing order. A folder link is no account: its target lies elsewhere.
std::vector<std::string> AccountFolders(FileSystem& files, std::string_view base);

// An installation folder is valid when the folder text + `folderSuffix` is a folder and then the
// folder text + `fileSuffix` is a file, both appended without any normalisation.
struct Validation {
    std::string_view folderSuffix;
    std::string_view fileSuffix;
    std::string_view failureMessage;
};

// QQ2008, QQ2009 and QQ Game: one registry value names the installation folder, a checklist offers
// the categories.
struct InstalledProduct {
    std::string_view name;
    std::vector<CategoryText> categories;  // in the checklist's order
    RegistryText installation;
    Validation validation;
    ProductProgram program;
};

// The installation folder as the registry names it, and how it was found.
Place LocateInstallation(Registry& registry, const InstalledProduct& product);

// Whether `folder` holds the product's program, as a sweep checks before it starts. A relative
// folder would be resolved against the working folder: it names no installation.
bool HoldsInstallation(FileSystem& files, const InstalledProduct& product, std::string_view folder);

}  // namespace sorvex
