/*
 * Finds where a product is installed, describes the source of that finding as text, and checks
 * folders against the product's validation rule. It also lists the account folders below an
 * installation, which a sweep then goes through. Registry and disk are reached only through the
 * interfaces passed in.
 */
#include "products/Product.h"

#include "base/PathText.h"

namespace sorvex {

std::string ReadRegistryText(Registry& registry, const RegistryText& where) {
    const auto key = registry.openRegistryKey(where.root, where.key);
    return key ? key->readText(where.value) : std::string();
}

FoundBy FoundBy::Registry(const RegistryText& where) {
    std::string path = where.root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
    // A key written with a leading backslash is anchored at the root key already.
    if (!where.key.starts_with('\\')) path += '\\';
    // Key "SOFTWARE\TENCENT\QQ" with value "Install" under the machine root gives
    // "HKEY_LOCAL_MACHINE\SOFTWARE\TENCENT\QQ\Install".
    path += where.key;
    path += '\\';
    path += where.value;
    return {Kind::Registry, std::move(path)};
}

FoundBy FoundBy::SettingsFile(std::string_view file, std::string_view section, std::string_view key) {
    std::string source(file);
    source += " [";
    source += section;
    source += "] ";
    source += key;
    return {Kind::SettingsFile, std::move(source)};
}

FoundBy FoundBy::Environment(std::string_view variable, std::string_view below) {
    std::string source(variable);
    if (!below.empty()) {
        source += '\\';
        source += below;
    }
    return {Kind::Environment, std::move(source)};
}

// A relative path is refused before the disk is asked.
bool IsExistingFolder(FileSystem& files, std::string_view path) { return IsAbsolutePath(path) && files.folderExists(path); }

bool IsExistingFile(FileSystem& files, std::string_view path) { return IsAbsolutePath(path) && files.fileExists(path); }

// The base must end in a backslash, since names are appended to it directly. Each result ends in
// one too, and a base that cannot be opened gives an empty list.
std::vector<std::string> AccountFolders(FileSystem& files, std::string_view base) {
    std::vector<std::string> folders;
    const auto listing = files.openFolder(base);
    if (!listing) return folders;
    FolderEntry entry;
    while (listing->next(entry)) {
        if (entry.name == "." || entry.name == ".." || !entry.isFolder() || entry.isFolderLink()) continue;
        // The name as listed: trimming "12345 " would name its neighbour "12345".
        if (IsNumeric(entry.name) && entry.name.size() >= 5 && entry.name.size() <= 10)
            folders.push_back(std::string(base) + entry.name + "\\");
    }
    return folders;
}

// The path is returned as read, possibly empty and not yet validated; the source is filled in
// either way.
Place LocateInstallation(Registry& registry, const InstalledProduct& product) {
    return {"installation", ReadRegistryText(registry, product.installation), FoundBy::Registry(product.installation)};
}

bool HoldsInstallation(FileSystem& files, const InstalledProduct& product, std::string_view folder) {
    const Validation& rule = product.validation;
    // The suffixes are appended as they stand, so they bring their own backslash: "D:\QQ" with
    // "\QQ.exe" checks "D:\QQ\QQ.exe". An empty folder suffix checks the folder itself.
    return IsAbsolutePath(folder) && files.folderExists(std::string(folder) + std::string(rule.folderSuffix)) &&
           files.fileExists(std::string(folder) + std::string(rule.fileSuffix));
}

}  // namespace sorvex
