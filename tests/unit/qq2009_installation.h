#pragma once
// A QQ2009 machine on the test disk: the installation folder (checked and measured only), the
// application data, the all-users documents folder with UserDataInfo.ini naming a user-data
// folder, and QQ Music's cache, with a file in every category and the names its keep list spares.

#include "checklist_product.h"
#include "cleaners/Qq2009Cleaner.h"
#include "cleanup/Sweep.h"
#include "base/PathText.h"
#include "fakes/IniReader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex::test::qq2009 {

inline const std::string kInstall = "C:\\Program Files\\Tencent\\QQ2009";
inline const std::string kAppData = "C:\\Users\\tester\\AppData\\Roaming";
inline const std::string kCommonDocuments = "C:\\Users\\Public\\Documents";
inline const std::string kPersonal = "C:\\Users\\tester\\Documents";
inline const std::string kIni = kCommonDocuments + "\\Tencent\\QQ\\UserDataInfo.ini";
inline const std::string kUserData = "D:\\QQData";
inline const std::string kMusicCache = "D:\\MusicCache";

inline constexpr char kInstallKey[] = "SOFTWARE\\Tencent\\QQ2009";
inline constexpr char kMachineShellFolders[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr char kUserShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr char kMusicKey[] = "SOFTWARE\\Tencent\\QQMusic";

inline const std::string kValidationFailure = "所选择的目录下必须有Bin\\QQ.exe程序，请先选择一个有效的QQ2009程序所在的路径！\r\n比如：D:\\Program Files\\Tencent\\QQ2009\\";

// UserDataInfo.ini as QQ2009 writes it, in the ANSI code page.
inline std::string Ini(std::string_view body) { return AnsiText("[UserDataSet]\r\n" + std::string(body)); }

// APPDATA and the documents folders set, and UserDataInfo.ini naming D:\QQData, which exists.
// Without `commonDocuments` its key holds no such value.
inline void SetUpMachine(TestServices& sys, const std::optional<std::string>& commonDocuments = kCommonDocuments,
                         std::string_view personal = kPersonal) {
    sys.setEnvironment("APPDATA", kAppData);
    sys.addRegistryKey(RegistryRoot::LocalMachine, kMachineShellFolders);
    if (commonDocuments)
        sys.setRegistryValue(RegistryRoot::LocalMachine, kMachineShellFolders, "Common Documents", *commonDocuments);
    sys.setRegistryValue(RegistryRoot::CurrentUser, kUserShellFolders, "Personal", personal);
    sys.makeFile(kIni, Ini("UserDataSavePathType=2\r\nUserDataSavePath=" + kUserData + "\r\n"));
    sys.makeFolder(kUserData);
}

inline bool Under(const std::string& path, const std::string& folder) { return path.starts_with(AddPathSlash(folder)); }

inline const std::vector<std::string> kAccounts = {"12345", "123456789"};
// Digit-like folders that are not accounts: too short, too long, not all digits.
inline const std::vector<std::string> kDecoys = {"1234", "12345678901", "12a45"};

inline const std::string kTencent = kAppData + "\\Tencent";
inline const std::string kMisc = kUserData + "\\All Users\\QQ\\Misc";

inline std::vector<std::string> EachAccount(const std::vector<std::string>& names, const std::string& before,
                                            const std::string& after) {
    std::vector<std::string> folders;
    for (const std::string& name : names) folders.push_back(before + name + after);
    return folders;
}

// The folders each item empties, in checklist order.
inline const std::vector<std::vector<std::string>> kEmptied = {
    {kTencent + "\\QQ\\Misc\\com.tencent.advertisement"},
    {kMisc + "\\com.tencent.wireless"},
    {kMisc + "\\com.tencent.qqshow"},
    {kTencent + "\\Logs"},
    {kTencent + "\\QQ\\Temp\\LoginLogo"},
    EachAccount(kAccounts, kUserData + "\\", "\\Image"),
    {kMisc + "\\com.tencent.winks\\Winks"},
    {kTencent + "\\QQ\\Temp\\Setup", kTencent + "\\DeskUpdate\\Update", kTencent + "\\QQ\\AuTemp"},
    {kMusicCache},
    {kMisc + "\\com.tencent.qqpet"},
    {kMisc + "\\com.tencent.qqring"},
    EachAccount(kAccounts, kTencent + "\\Users\\", "\\QQ\\WinTemp"),
};

// Every category folder holds junk and a LoginLogo.dat, also one level down; beside them lie
// files no category names, and the decoys hold what an account's category folders would hold.
inline std::vector<std::string> LayOut(TestServices& sys) {
    std::vector<std::string> files = {
        kTencent + "\\QQ\\Misc\\Config.ini",
        kTencent + "\\QQ\\Temp\\keep.dat",
        // Not the kept name: letter case counts. Windows holds no two names that differ only so
        // in one folder, so it lies in a folder of its own.
        kTencent + "\\QQ\\Temp\\LoginLogo\\lower\\loginlogo.dat",
        kMisc + "\\com.tencent.winks\\other.swf",
        kUserData + "\\readme.txt",
    };
    for (const auto& folders : kEmptied)
        for (const std::string& folder : folders)
            for (const char* name : {"\\junk.dat", "\\LoginLogo.dat", "\\sub\\deep.dat", "\\sub\\LoginLogo.dat"})
                files.push_back(folder + name);
    for (const std::string& account : kAccounts) {
        files.push_back(kUserData + "\\" + account + "\\Msg2.0.db");
        files.push_back(kTencent + "\\Users\\" + account + "\\QQ\\Registry.db");
    }
    for (const std::string& file : EachAccount(kDecoys, kUserData + "\\", "\\Image\\junk.dat")) files.push_back(file);
    for (const std::string& file : EachAccount(kDecoys, kTencent + "\\Users\\", "\\QQ\\WinTemp\\junk.dat"))
        files.push_back(file);
    for (const std::string& file : files) sys.makeFile(file, "junk");
    sys.setRegistryValue(RegistryRoot::LocalMachine, kMusicKey, "SaveCachePath", kMusicCache);
    return files;
}

// The item whose folders hold a path, if any.
inline std::optional<int> ItemOf(const std::string& path) {
    for (std::size_t i = 0; i < kEmptied.size(); ++i)
        for (const std::string& folder : kEmptied[i])
            if (Under(path, folder)) return static_cast<int>(i);
    return std::nullopt;
}

inline bool SparedByItem4(const std::string& file, int item) { return item == 4 && file.ends_with("\\LoginLogo.dat"); }

inline void Register(TestServices& sys, std::string_view folder) {
    sys.setRegistryValue(RegistryRoot::LocalMachine, kInstallKey, "Install", folder);
}

inline ChecklistProduct Product() {
    return {
        .name = "QQ2009",
        .product = Qq2009Product,
        .sweep = [](TestServices& sys, SweepRun& run, const IsTicked& ticked) { SweepQq2009(run, sys, LocateQq2009(sys).folders, ticked); },
        .open = [](TestServices& sys, AppContext& app) { return std::make_unique<Qq2009Cleaner>(sys, app); },
        .install = kInstall,
        .registration = {RegistryRoot::LocalMachine, kInstallKey, "Install"},
        .layOut =
            [](TestServices& sys, const std::string& install) {
                SetUpMachine(sys);
                const std::string program = AddPathSlash(install) + "Bin\\QQ.exe";
                sys.makeFile(program);
                Installation laid;
                laid.files.push_back({program});
                for (const std::string& file : LayOut(sys)) {
                    const int item = ItemOf(file).value_or(kUntouched);
                    // The QQ Music cache lies outside the measured folders.
                    laid.files.push_back({file, item, SparedByItem4(file, item), !Under(file, kMusicCache)});
                }
                for (std::size_t item = 0; item < kEmptied.size(); ++item)
                    for (const std::string& folder : kEmptied[item]) laid.folders.push_back({folder, static_cast<int>(item)});
                return laid;
            },
        .invalidRegistrations =
            {
                {"Bin without QQ.exe",
                 [](TestServices& sys) {
                     sys.makeFile("C:\\QQ2009\\Bin\\QQUtil.dll");
                     Register(sys, "C:\\QQ2009");
                 }},
                {"QQ.exe without Bin",
                 [](TestServices& sys) {
                     sys.makeFile("C:\\QQ2009\\QQ.exe");
                     Register(sys, "C:\\QQ2009");
                 }},
                {"QQ.exe a folder",
                 [](TestServices& sys) {
                     sys.makeFile("C:\\QQ2009\\Bin\\QQ.exe\\x.dat");
                     Register(sys, "C:\\QQ2009");
                 }},
                {"an empty value", [](TestServices& sys) { Register(sys, ""); }},
                {"a relative folder", [](TestServices& sys) { Register(sys, "QQ2009"); }},
            },
        .titleSuffix = "——QQ2009垃圾文件清理",
        .pathLabel = "QQ2009安装路径    【如果为空，请手动选择其所在路径】：",
        .pathHint = "如果找不到路径，那么请点击浏览按钮后定位到QQ的安装目录，比如：\r\nD:\\Program Files\\Tencent\\QQ2009\\",
        .megabyteChartTitle = "清理前后文件数量对比柱状图-单位：MB",
        .note = "QQ2009的垃圾文件产生位置我认为还不够全，但是没时间收集，如有人代劳，会有奖励！嘻嘻！~",
        .browsePrompt = "请选择您QQ2009程序所在的目录",
        .validationFailure = kValidationFailure,
        .confirmsBeforeValidating = false,
        .recommendsAtCreation = true,
    };
}

}  // namespace sorvex::test::qq2009
