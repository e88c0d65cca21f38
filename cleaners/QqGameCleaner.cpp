#include "cleaners/QqGameCleaner.h"

#include "cleanup/FolderTools.h"

#include <string_view>
#include <vector>

namespace sorvex {

namespace {

constexpr ChecklistItem kItems[] = {
    {"QQ秀缓存文件", true, "其他网友的QQ秀缓存图片，如果经常玩QQ游戏的话，这个项目所清理的文件数量是比较大的。【推荐清理】"},
    {"游戏安装程序", true, "QQ游戏的安装程序。注意：不是游戏大厅的安装程序哦！【推荐清理】"},
    {"程序日志文件", true, "QQ游戏大厅程序执行时所写下的日志文件。【推荐清理】"},
    {"其他垃圾文件", true, "勾选这个选项可以清理无法归类的垃圾文件。【推荐清理】"},
};

constexpr ChecklistProfile kProfile{
    .titleSuffix = "——QQ游戏垃圾文件清理",
    .items = kItems,
    // The window opens with nothing ticked; Recommended ticks all four.
    .recommendAtCreation = false,
    .warnOnSelectAll = false,
    // The text is kept exactly as the registry holds it.
    .installation = {RegistryRoot::CurrentUser, "Software\\Tencent\\QQGame\\SYS", "GameDirectory"},
    .browsePrompt = "请选择您QQ游戏大厅程序所在的目录",
    .validation = {"", "\\QQGame.exe",
                   "所选择的目录下必须有QQGame.exe程序，请先选择一个有效的QQ游戏大厅所在的路径！\r\n"
                   "比如：D:\\Program Files\\腾讯游戏\\QQGAME\\"},
    .preFlight = PreFlight::ConfirmThenValidate,
    .program = kQqGameProgram,
    .megabytes = MegabyteForm::Whole,
    .pathLabel = "QQ游戏安装路径    【如果为空，请手动选择其所在路径】：",
    .pathHint = "如果找不到路径，那么请点击浏览按钮后定位到QQ的安装目录，比如：\r\n"
                "D:\\Program Files\\腾讯游戏\\QQGAME\\",
    .checklistHeight = 215,
    .note = "此处收集项目极少，我记得曾经有人玩一款什么游戏会生成一大堆日志文件，但我忘记了位置，如果有人收集到更多需要清理的位置可以告诉我，有好处的哟！~",
    .noteBounds = {12, 241, 189, 66},
    .megabyteChartTitle = "清理前后文件大小对比柱状图-单位：MB",
};

// One ClearFolder call below the installation folder, with the names it spares.
struct GameSweep {
    std::string_view folder;
    std::vector<std::string_view> keptFiles;
    std::vector<std::string_view> keptFolders;
    bool remove = false;  // the emptied folder goes as well
};

struct Category {
    int index;  // its item in the checklist
    std::vector<GameSweep> sweeps;
};

constexpr bool kAndRemove = true;

const std::vector<Category> kCategories = {
    {0,
     {{"GameShow\\item",
       {"BLUE14.mif", "护.mif", "双.mif", "10006_1.mif", "10007_1.mif", "10016_1.mif",
        "10016_2.mif", "10016_3.mif", "10017_1.mif", "10017_2.mif", "10017_3.mif", "300003470_3.mif"},
       {"Default", "声音"}}}},
    {1, {{"Download", {}, {}, kAndRemove}}},
    {2, {{"config\\Log", {}, {}}}},
    // The template scripts are spared only as sources in script\item: their compiled forms go.
    {3,
     {{"GameShow\\script\\user",
       {"defaultgg.py", "defaultgg.pyc", "defaultmm.py", "defaultmm.pyc", "gettinggg.py",
        "gettinggg.pyc", "gettingmm.py", "gettingmm.pyc", "userbase.py", "userbase.pyc"},
       {}},
      {"GameShow\\script\\item",
       {"browbase.py", "browbase.pyc", "browtemplate.py", "skillbase.py", "skillbase.pyc",
        "skilltemplate.py", "specialeffectbase.py", "specialeffectbase.pyc", "specialeffecttemplate.py"},
       {}},
      {"Res\\GAShow", {"female.gif", "male.gif"}, {}}}},
};

}  // namespace

QqGameCleaner::QqGameCleaner(Services& sys, AppContext& app) : ChecklistWindow(sys, app, kProfile) { onCreated(); }

void SweepQqGame(SweepRun& run, std::string_view installation, const IsTicked& ticked) {
    for (const Category& category : kCategories) {
        if (!ticked(category.index)) continue;
        for (const GameSweep& sweep : category.sweeps) {
            run.clearFolderBelow(installation, sweep.folder, sweep.remove,
                                 KeepRules::Named(sweep.keptFiles, sweep.keptFolders), category.index);
        }
    }
}

}  // namespace sorvex
