#pragma once
// A QQ Game lobby installation on the test disk: everything its categories empty lies inside the
// installation folder, with the names three of its categories spare at every depth that matters.

#include "checklist_product.h"
#include "cleaners/QqGameCleaner.h"

#include <string>
#include <string_view>
#include <vector>

namespace sorvex::test::qqgame {

inline constexpr char kRegistryKey[] = "Software\\Tencent\\QQGame\\SYS";
inline constexpr char kRegistryValue[] = "GameDirectory";
inline const std::string kInstall = "C:\\Program Files\\腾讯游戏\\QQGAME";

inline const std::string kConfirmation = "根据垃圾文件数量的不同以及计算机性能差异，清理时间可能需要1-20秒不等，\r\n清理期间没有任何提示，请耐心等待程序提示清理结果，您是否继续进行清理？";
inline const std::string kFailure = "所选择的目录下必须有QQGame.exe程序，请先选择一个有效的QQ游戏大厅所在的路径！\r\n比如：D:\\Program Files\\腾讯游戏\\QQGAME\\";

struct Entry {
    const char* path;  // a file, relative to the installation folder
    int category;      // the item whose sweep walks over it
    bool spared;       // survives that sweep
};

// Every kept name in the folder of its own sweep and beside it in the others', at the depths where
// a kept entry leaves the rest of the walk alone (directly in the folder and one level below), and
// the names that only look kept: another case (in a folder of its own, since Windows holds no two
// names in one folder that differ only so), a file named like a kept folder.
inline const std::vector<Entry> kTree = {
    {"QQGame.exe", kUntouched, true},
    {"config\\QQGame.ini", kUntouched, true},
    {"GameShow\\script\\main.py", kUntouched, true},
    {"Res\\Lobby\\background.bmp", kUntouched, true},

    {"GameShow\\item\\BLUE14.mif", 0, true},
    {"GameShow\\item\\护.mif", 0, true},
    {"GameShow\\item\\双.mif", 0, true},
    {"GameShow\\item\\300003470_3.mif", 0, true},
    {"GameShow\\item\\10016\\BLUE14.mif", 0, true},
    {"GameShow\\item\\10016\\10016_1.mif", 0, true},
    {"GameShow\\item\\10016\\show1.mif", 0, false},
    {"GameShow\\item\\Default\\default1.mif", 0, true},
    {"GameShow\\item\\Default\\sub\\default2.mif", 0, true},
    {"GameShow\\item\\声音\\sound1.wav", 0, true},
    {"GameShow\\item\\10017\\Default\\default3.mif", 0, true},
    {"GameShow\\item\\10017\\show2.mif", 0, false},
    {"GameShow\\item\\lower\\blue14.mif", 0, false},
    {"GameShow\\item\\female.gif", 0, false},
    {"GameShow\\item\\defaultgg.py", 0, false},
    {"GameShow\\item\\10016\\Default", 0, false},
    {"GameShow\\item\\show3.mif", 0, false},

    {"Download\\game1.exe", 1, false},
    {"Download\\patch\\patch1.dat", 1, false},
    {"Download\\BLUE14.mif", 1, false},
    {"Download\\Default\\default4.mif", 1, false},

    {"config\\Log\\lobby1.log", 2, false},
    {"config\\Log\\old\\lobby2.log", 2, false},
    {"config\\Log\\声音\\sound2.wav", 2, false},
    {"config\\Log\\male.gif", 2, false},

    {"GameShow\\script\\user\\defaultgg.py", 3, true},
    {"GameShow\\script\\user\\userbase.pyc", 3, true},
    {"GameShow\\script\\user\\cache\\gettingmm.pyc", 3, true},
    {"GameShow\\script\\user\\user1.pyc", 3, false},
    {"GameShow\\script\\user\\browtemplate.py", 3, false},
    {"GameShow\\script\\user\\female.gif", 3, false},
    {"GameShow\\script\\user\\Userbase.py", 3, false},

    {"GameShow\\script\\item\\browtemplate.py", 3, true},
    {"GameShow\\script\\item\\specialeffectbase.pyc", 3, true},
    {"GameShow\\script\\item\\browtemplate.pyc", 3, false},
    {"GameShow\\script\\item\\skilltemplate.pyc", 3, false},
    {"GameShow\\script\\item\\defaultgg.py", 3, false},
    {"GameShow\\script\\item\\item1.pyc", 3, false},

    {"Res\\GAShow\\female.gif", 3, true},
    {"Res\\GAShow\\male.gif", 3, true},
    {"Res\\GAShow\\girls\\female.gif", 3, true},
    {"Res\\GAShow\\boys\\Female.gif", 3, false},
    {"Res\\GAShow\\show1.gif", 3, false},
    {"Res\\GAShow\\BLUE14.mif", 3, false},
    {"Res\\GAShow\\girls\\show2.gif", 3, false},
};

// The folders each category empties and keeps; Download alone goes as well.
struct CategoryFolder {
    const char* path;
    int category;
    bool removed;
};

const std::vector<CategoryFolder> kCategoryFolders = {
    {"GameShow\\item", 0, false},         {"Download", 1, true},
    {"config\\Log", 2, false},            {"GameShow\\script\\user", 3, false},
    {"GameShow\\script\\item", 3, false}, {"Res\\GAShow", 3, false},
};

inline void LayOut(TestServices& sys, const std::string& folder) {
    for (const Entry& entry : kTree) sys.makeFile(folder + "\\" + entry.path);
}

inline void Register(TestServices& sys, std::string_view folder) {
    sys.setRegistryValue(RegistryRoot::CurrentUser, kRegistryKey, kRegistryValue, folder);
}

inline ChecklistProduct Product() {
    return {
        .name = "QQGame",
        .product = QqGameProduct,
        .sweep = [](TestServices& sys, SweepRun& run, const IsTicked& ticked) { SweepQqGame(run, LocateInstallation(sys, QqGameProduct()).path, ticked); },
        .open = [](TestServices& sys, AppContext& app) { return std::make_unique<QqGameCleaner>(sys, app); },
        .install = kInstall,
        .registration = {RegistryRoot::CurrentUser, kRegistryKey, kRegistryValue},
        .layOut =
            [](TestServices& sys, const std::string& install) {
                const std::string folder = install.ends_with('\\') ? install.substr(0, install.size() - 1) : install;
                LayOut(sys, folder);
                Installation laid;
                for (const Entry& entry : kTree) laid.files.push_back({folder + "\\" + entry.path, entry.category, entry.spared});
                for (const CategoryFolder& f : kCategoryFolders)
                    laid.folders.push_back({folder + "\\" + f.path, f.category, f.removed});
                return laid;
            },
        .invalidRegistrations =
            {
                {"nothing registered", [](TestServices&) {}},
                {"a folder without the lobby",
                 [](TestServices& sys) {
                     sys.makeFolder("C:\\Empty");
                     Register(sys, "C:\\Empty");
                 }},
                {"the lobby one level down",
                 [](TestServices& sys) {
                     sys.makeFile("C:\\Nested\\Bin\\QQGame.exe");
                     Register(sys, "C:\\Nested");
                 }},
                {"QQGame.exe a folder",
                 [](TestServices& sys) {
                     sys.makeFolder("C:\\Odd\\QQGame.exe");
                     Register(sys, "C:\\Odd");
                 }},
                {"no such folder", [](TestServices& sys) { Register(sys, "C:\\Gone"); }},
                {"the program, not its folder", [](TestServices& sys) { Register(sys, kInstall + "\\QQGame.exe"); }},
                // Relative: would depend on the working folder.
                {"a relative folder", [](TestServices& sys) { Register(sys, "Program Files\\腾讯游戏\\QQGAME"); }},
            },
        .titleSuffix = "——QQ游戏垃圾文件清理",
        .pathLabel = "QQ游戏安装路径    【如果为空，请手动选择其所在路径】：",
        .pathHint = "如果找不到路径，那么请点击浏览按钮后定位到QQ的安装目录，比如：\r\nD:\\Program Files\\腾讯游戏\\QQGAME\\",
        .megabyteChartTitle = "清理前后文件大小对比柱状图-单位：MB",
        .note = "此处收集项目极少，我记得曾经有人玩一款什么游戏会生成一大堆日志文件，但我忘记了位置，如果有人收集到更多需要清理的位置可以告诉我，有好处的哟！~",
        .browsePrompt = "请选择您QQ游戏大厅程序所在的目录",
        .validationFailure = kFailure,
        .confirmsBeforeValidating = true,
        .recommendsAtCreation = false,
        .warnsOnSelectAll = false,
    };
}

}  // namespace sorvex::test::qqgame
