#include "cleaners/Qq2008Cleaner.h"

namespace sorvex {

namespace {

constexpr ChecklistProfile kProfile{
    .titleSuffix = "——QQ2008垃圾文件清理",
    .recommendAtCreation = true,
    .warnOnSelectAll = true,
    .browsePrompt = "",  // from the string table: see browsePrompt
    .preFlight = PreFlight::ValidateThenConfirm,
    .megabytes = MegabyteForm::Hundredths,
    .pathLabel = "QQ2008安装路径    【如果为空，请手动选择其所在路径】：",
    .pathHint = "如果找不到路径，那么请点击浏览按钮后定位到QQ的安装目录，比如：\r\n"
                "D:\\Program Files\\Tencent\\QQ2008\\",
    .checklistHeight = 285,
    .note = "",
    .noteBounds = {},
    .megabyteChartTitle = "清理前后文件数量对比柱状图-单位：MB",
};

}  // namespace

Qq2008Cleaner::Qq2008Cleaner(Services& sys, AppContext& app) : ChecklistWindow(sys, app, Qq2008Product(), kProfile) {}

std::string Qq2008Cleaner::browsePrompt() { return sys_.loadString(kBrowsePromptString); }

}  // namespace sorvex
