#include "products/QqGame.h"

#include <string_view>
#include <vector>

namespace sorvex {

namespace {

// One folder emptied below the installation folder, with the names it spares.
struct GameSweep {
    std::string_view folder;
    std::vector<std::string_view> keptFiles;
    std::vector<std::string_view> keptFolders;
    bool remove = false;  // the emptied folder goes as well
};

struct Category {
    CategoryText text;
    std::vector<GameSweep> sweeps;
};

constexpr bool kAndRemove = true;

// In checklist order, which is the sweep's.
const std::vector<Category> kCategories = {
    {{"QQ秀缓存文件", true, "其他网友的QQ秀缓存图片，如果经常玩QQ游戏的话，这个项目所清理的文件数量是比较大的。【推荐清理】"},
     {{"GameShow\\item",
       {"BLUE14.mif", "护.mif", "双.mif", "10006_1.mif", "10007_1.mif", "10016_1.mif",
        "10016_2.mif", "10016_3.mif", "10017_1.mif", "10017_2.mif", "10017_3.mif", "300003470_3.mif"},
       {"Default", "声音"}}}},
    {{"游戏安装程序", true, "QQ游戏的安装程序。注意：不是游戏大厅的安装程序哦！【推荐清理】"},
     {{"Download", {}, {}, kAndRemove}}},
    {{"程序日志文件", true, "QQ游戏大厅程序执行时所写下的日志文件。【推荐清理】"},
     {{"config\\Log", {}, {}}}},
    // The template scripts are spared only as sources in script\item: their compiled forms go.
    {{"其他垃圾文件", true, "勾选这个选项可以清理无法归类的垃圾文件。【推荐清理】"},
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

const InstalledProduct& QqGameProduct() {
    static const InstalledProduct product{
        .name = "QQ游戏大厅",
        .categories = TextsOf(std::span(kCategories)),
        // The text is kept exactly as the registry holds it.
        .installation = {RegistryRoot::CurrentUser, "Software\\Tencent\\QQGame\\SYS", "GameDirectory"},
        .validation = {"", "\\QQGame.exe",
                       "所选择的目录下必须有QQGame.exe程序，请先选择一个有效的QQ游戏大厅所在的路径！\r\n"
                       "比如：D:\\Program Files\\腾讯游戏\\QQGAME\\"},
        .program = kQqGameProgram,
    };
    return product;
}

void SweepQqGame(SweepRun& run, std::string_view installation, const IsTicked& ticked) {
    for (std::size_t index = 0; index < kCategories.size(); ++index) {
        const int category = static_cast<int>(index);
        if (!ticked(category)) continue;
        for (const GameSweep& sweep : kCategories[index].sweeps) {
            run.clearFolderBelow(installation, sweep.folder, sweep.remove,
                                 KeepRules::Named(sweep.keptFiles, sweep.keptFolders), category);
        }
    }
}

}  // namespace sorvex
