#include "cleaners/QqGameCleaner.h"

namespace sorvex {

namespace {

constexpr ChecklistProfile kProfile{
    .titleSuffix = "——QQ游戏垃圾文件清理",
    // The window opens with nothing ticked; Recommended ticks all four.
    .recommendAtCreation = false,
    .warnOnSelectAll = false,
    .browsePrompt = "请选择您QQ游戏大厅程序所在的目录",
    .preFlight = PreFlight::ConfirmThenValidate,
    .megabytes = MegabyteForm::Whole,
    .pathLabel = "QQ游戏安装路径    【如果为空，请手动选择其所在路径】：",
    .pathHint = "如果找不到路径，那么请点击浏览按钮后定位到QQ的安装目录，比如：\r\n"
                "D:\\Program Files\\腾讯游戏\\QQGAME\\",
    .checklistHeight = 215,
    .note = "此处收集项目极少，我记得曾经有人玩一款什么游戏会生成一大堆日志文件，但我忘记了位置，如果有人收集到更多需要清理的位置可以告诉我，有好处的哟！~",
    .noteBounds = {12, 241, 189, 66},
    .megabyteChartTitle = "清理前后文件大小对比柱状图-单位：MB",
};

}  // namespace

QqGameCleaner::QqGameCleaner(Services& sys, AppContext& app) : ChecklistWindow(sys, app, QqGameProduct(), kProfile) {}

}  // namespace sorvex
