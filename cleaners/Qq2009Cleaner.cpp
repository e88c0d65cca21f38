#include "cleaners/Qq2009Cleaner.h"

#include "base/PathText.h"
#include "cleanup/ProtectedFolders.h"

namespace sorvex {

namespace {

constexpr ChecklistProfile kProfile{
    .titleSuffix = "——QQ2009垃圾文件清理",
    .recommendAtCreation = true,
    .warnOnSelectAll = true,
    .browsePrompt = "请选择您QQ2009程序所在的目录",
    .preFlight = PreFlight::ValidateThenConfirm,
    .megabytes = MegabyteForm::Hundredths,
    .pathLabel = "QQ2009安装路径    【如果为空，请手动选择其所在路径】：",
    .pathHint = "如果找不到路径，那么请点击浏览按钮后定位到QQ的安装目录，比如：\r\n"
                "D:\\Program Files\\Tencent\\QQ2009\\",
    .checklistHeight = 236,
    .note = "QQ2009的垃圾文件产生位置我认为还不够全，但是没时间收集，如有人代劳，会有奖励！嘻嘻！~",
    .noteBounds = {12, 262, 189, 44},
    .megabyteChartTitle = "清理前后文件数量对比柱状图-单位：MB",
};

constexpr std::string_view kUserDataFailure = "获取用户数据目录失败，请尝试重新覆盖安装QQ2009！";
constexpr std::string_view kUserDataFailureCaption = "无法进行清理";

}  // namespace

Qq2009Cleaner::Qq2009Cleaner(Services& sys, AppContext& app) : ChecklistWindow(sys, app, Qq2009Product(), kProfile) {}

void Qq2009Cleaner::findInstallation() {
    appDataFolder = Qq2009AppDataFolder(sys_);
    ChecklistWindow::findInstallation();
}

void Qq2009Cleaner::findUserDataFolder() {
    if (auto found = FindQq2009UserDataFolder(sys_, installFolder_)) userDataFolder = std::move(*found);
}

bool Qq2009Cleaner::prepareRun() {
    findUserDataFolder();
    if (IsExistingFolder(sys_, userDataFolder)) return true;
    sys_.applicationMessageBox(kUserDataFailure, kUserDataFailureCaption);
    return false;
}

std::vector<std::string> Qq2009Cleaner::measuredScope() {
    std::vector<std::string> scope = {installFolder_, appDataFolder + "Tencent\\"};
    // A user-data folder inside the installation folder is measured with it; C:\\QQ2009数据 lies
    // beside C:\\QQ2009, and c:\\qq2009\\Users within it.
    if (!IsWithinFolder(sys_, userDataFolder, installFolder_)) scope.push_back(userDataFolder);
    // Without APPDATA its folder would be measured below the working folder.
    std::erase_if(scope, [](const std::string& folder) { return !IsAbsolutePath(folder); });
    return scope;
}

}  // namespace sorvex
