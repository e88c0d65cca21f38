#pragma once
// A QQ2008 installation on the test disk: the shared caches directly in the installation folder,
// the rest in every account folder, and digit-named folders that are no accounts beside them.

#include "checklist_product.h"
#include "cleaners/Qq2008Cleaner.h"

#include <optional>
#include <string>
#include <vector>

namespace sorvex::test::qq2008 {

inline constexpr char kRegistryKey[] = "SOFTWARE\\TENCENT\\QQ";
inline const std::string kInstall = "C:\\Program Files\\Tencent\\QQ2008";

inline const std::vector<std::string> kAccounts = {"12345", "1234567890"};
// Digit-like folders that are not accounts: too short, too long, not all digits.
inline const std::vector<std::string> kDecoys = {"1234", "12345678901", "12a45"};

inline const std::vector<std::string> kSharedFolders = {
    "QQFileCache", "ad",        "Cache",         "QQTemp", "QRingFiles", "QQMagicFace", "MagicFace",
    "FlashShow",   "FlashShow2", "QQUpdateQzone", "PaiPai", "PetShow",    "LoginLogo",
};
inline const std::vector<std::string> kAccountFolders = {
    "CacheFolder", "HostAlertData2", "CustomFaceRecv", "FlashScene", "QQSpaceFile",
    "QQPhoto",     "Temp",           "SCreen",         "UserHead",   "image",
};
// The one file a category spares: the login logo's settings.
inline const std::string kSparedFile = "LoginLogo\\LogoInfo.dat";

// What one category does. A leading "A\" stands for every account folder.
struct CategoryCase {
    int index;
    std::vector<std::string> emptied;
    std::vector<std::string> removed;
    std::vector<std::string> deletedFiles;
};

inline const std::vector<CategoryCase> kCategories = {
    {0, {"QQFileCache", "A\\CacheFolder"}, {}, {}},
    {1, {"ad"}, {}, {}},
    {2, {"Cache", "QQTemp"}, {}, {}},
    {3, {"QRingFiles"}, {}, {}},
    {4, {"A\\HostAlertData2"}, {}, {}},
    {5, {"A\\CustomFaceRecv"}, {}, {}},
    {6, {"A\\FlashScene"}, {}, {}},
    {7, {"PaiPai"}, {}, {}},
    {8, {"LoginLogo"}, {}, {}},
    {9, {"QQMagicFace", "MagicFace"}, {}, {}},
    {10, {"FlashShow", "FlashShow2"}, {}, {}},
    {11, {"A\\QQSpaceFile"}, {}, {}},
    {12, {"A\\QQPhoto"}, {}, {}},
    {13, {"A\\Temp"}, {"A\\SCreen"}, {}},
    {14, {"A\\UserHead"}, {}, {}},
    {15, {"QQUpdateQzone"}, {}, {}},
    {16, {"PetShow"}, {}, {}},
    {17, {"A\\image"}, {}, {}},
    {18, {}, {}, {"QQ.tlg", "QQlog.txl"}},
};

inline const std::string kFailure =
    "所选择的目录下必须有QQ.exe程序，请先选择一个有效的QQ2008程序所在的路径！\r\n"
    "比如：D:\\Program Files\\Tencent\\QQ2008\\";

inline bool Under(const std::string& path, const std::string& folder) { return path.starts_with(folder + "\\"); }

// The relative paths a case names, with "A\" spelled out for each account.
inline std::vector<std::string> Expand(const std::vector<std::string>& paths) {
    std::vector<std::string> expanded;
    for (const std::string& path : paths) {
        if (!path.starts_with("A\\")) {
            expanded.push_back(path);
            continue;
        }
        for (const std::string& account : kAccounts) expanded.push_back(account + path.substr(1));
    }
    return expanded;
}

// An installation with a file and a nested folder in every category folder, of the shared kind
// directly in it and of the per-account kind in the accounts and in the decoys alike, and files no
// category names beside them. Returns every file, relative to the folder.
inline std::vector<std::string> LayOut(TestServices& sys, const std::string& folder) {
    std::vector<std::string> files = {"QQ.exe", "QQ.tlg", "QQlog.txl", "QQlog.txt", "Misc\\QQ.tlg", kSparedFile};
    for (const std::string& name : kSharedFolders) {
        files.push_back(name + "\\junk.dat");
        files.push_back(name + "\\sub\\deep.dat");
    }
    std::vector<std::string> owners = kAccounts;
    owners.insert(owners.end(), kDecoys.begin(), kDecoys.end());
    for (const std::string& owner : owners) {
        files.push_back(owner + "\\Msg.db");
        files.push_back(owner + "\\CustomFace\\face.gif");
        for (const std::string& name : kAccountFolders) {
            files.push_back(owner + "\\" + name + "\\junk.dat");
            files.push_back(owner + "\\" + name + "\\sub\\deep.dat");
        }
    }
    for (const std::string& file : files) sys.makeFile(folder + "\\" + file);
    return files;
}

inline void Register(TestServices& sys, std::string_view folder) {
    sys.setRegistryValue(RegistryRoot::LocalMachine, kRegistryKey, "Install", folder);
}

// The category of a path relative to the installation folder, from the folder it lies in.
inline std::optional<int> CategoryOf(const std::string& relative) {
    for (const CategoryCase& c : kCategories) {
        for (const auto* list : {&c.emptied, &c.removed, &c.deletedFiles})
            for (const std::string& path : Expand(*list))
                if (relative == path || Under(relative, path)) return c.index;
    }
    return std::nullopt;
}

inline ChecklistProduct Product() {
    return {
        .name = "QQ2008",
        .product = Qq2008Product,
        .sweep = [](TestServices& sys, SweepRun& run, const IsTicked& ticked) { SweepQq2008(run, LocateInstallation(sys, Qq2008Product()).path, ticked); },
        .open = [](TestServices& sys, AppContext& app) { return std::make_unique<Qq2008Cleaner>(sys, app); },
        .install = kInstall,
        .registration = {RegistryRoot::LocalMachine, kRegistryKey, "Install"},
        .layOut =
            [](TestServices& sys, const std::string& install) {
                const std::string folder = install.ends_with('\\') ? install.substr(0, install.size() - 1) : install;
                Installation laid;
                for (const std::string& file : LayOut(sys, folder))
                    laid.files.push_back({folder + "\\" + file, CategoryOf(file).value_or(kUntouched), file == kSparedFile});
                for (const CategoryCase& c : kCategories) {
                    for (const std::string& path : Expand(c.emptied)) laid.folders.push_back({folder + "\\" + path, c.index});
                    for (const std::string& path : Expand(c.removed))
                        laid.folders.push_back({folder + "\\" + path, c.index, true});
                }
                return laid;
            },
        .invalidRegistrations =
            {
                {"nothing registered", [](TestServices&) {}},
                {"a folder holding Bin\\QQ.exe only",
                 [](TestServices& sys) {
                     sys.makeFile("C:\\QQ2009\\Bin\\QQ.exe");
                     sys.makeFile("C:\\QQ2009\\QQFileCache\\junk.dat");
                     Register(sys, "C:\\QQ2009");
                 }},
                {"no such folder", [](TestServices& sys) { Register(sys, "C:\\Gone"); }},
                {"the program, not its folder", [](TestServices& sys) { Register(sys, kInstall + "\\QQ.exe"); }},
            },
        .titleSuffix = "——QQ2008垃圾文件清理",
        .pathLabel = "QQ2008安装路径    【如果为空，请手动选择其所在路径】：",
        .pathHint = "如果找不到路径，那么请点击浏览按钮后定位到QQ的安装目录，比如：\r\nD:\\Program Files\\Tencent\\QQ2008\\",
        .megabyteChartTitle = "清理前后文件数量对比柱状图-单位：MB",
        .note = std::nullopt,
        .browsePrompt = "string 65287",
        .prepareBrowsePrompt = [](TestServices& sys) { sys.setString(kBrowsePromptString, "string 65287"); },
        .validationFailure = kFailure,
        .confirmsBeforeValidating = false,
        .recommendsAtCreation = true,
    };
}

}  // namespace sorvex::test::qq2008
