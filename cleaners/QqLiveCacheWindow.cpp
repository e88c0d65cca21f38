#include "cleaners/QqLiveCacheWindow.h"

#include "cleaners/FormOwner.h"
#include "cleaners/RunningProductPrompt.h"
#include "cleanup/Measure.h"
#include "cleanup/Sweep.h"
#include "cleanup/ProtectedFolders.h"

#include <cstdint>

namespace sorvex {

namespace {

using ui::Kind;

constexpr ui::LayoutRow kLayout[] = {
    {Kind::GroupBox, "infoGroup", "", {14, 8, 385, 225}, "信息", 0},
    {Kind::Memo, "log", "infoGroup", {12, 20, 361, 189}, "", 0},
    {Kind::GroupBox, "descriptionGroup", "", {14, 243, 385, 74}, "说明"},
    {Kind::Label, "descriptionLabel", "descriptionGroup", {12, 20, 361, 45}, "QQlive会将你所看过的多媒体文件下载到电脑中作为“缓存文件”，其目的是为了在您下次观看同一个片子的时候，不用再去下载这个电影。缓存限制的默认大小是2GB，如果空间紧张的朋友推荐将其清理"},
    {Kind::Button, "analyseButton", "", {14, 323, 185, 31}, "分析并清理掉缓存文件(&F)", 1},
    {Kind::Button, "closeButton", "", {214, 323, 185, 31}, "关闭(&C)", 2},
};

constexpr std::string_view kAskForExe = "无法自动检测到QQlive主程序的路径，请手动选择。";
constexpr std::string_view kNoExe = "无法检测到QQLive主程序所在路径，无法进行下一步操作！";
constexpr std::string_view kExeFound = "检测到QQLive主程序所在路径：";
constexpr std::string_view kCloseFirst = "清理前请先关闭QQlive！";
constexpr std::string_view kNoSettings = "找不到QQlive配置文件，无法进行下一步操作！";
constexpr std::string_view kSettingsAt = "QQlive配置文件所在路径：";
constexpr std::string_view kReading = "===============读取配置文件=============";
constexpr std::string_view kNoCache = "无法检测到QQlive缓存文件所在位置,无法进行下一步操作！";
constexpr std::string_view kCacheAt = "QQlive缓存文件所在位置：";
constexpr std::string_view kLimit = "QQlive缓存文件大小限制：";
constexpr std::string_view kAnalysed = "===============启动分析完成=============";
constexpr std::string_view kEntering = "进入清理过程，请稍等...";
constexpr std::string_view kClearing = "清理中...";
constexpr std::string_view kCleared = "清理完毕，报告结果...";
constexpr std::string_view kCancelledWhileRunning = "QQlive仍在运行，已取消本次清理。";
// A settings file can name a drive root or the user's Documents as the cache: that is never swept.
constexpr std::string_view kUnsafe = "缓存文件夹位置不安全（磁盘根目录或系统文件夹），为保护您的数据，已跳过清理！";

std::string Joined(std::string_view a, std::string_view b) {
    std::string text(a);
    text += b;
    return text;
}

class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
    ~RunningFlag() { flag_ = false; }

private:
    bool& flag_;
};

}  // namespace

QqLiveCacheWindow::QqLiveCacheWindow(Services& sys, AppContext& app)
    : ui::Form(FormsOf(app), "QqLiveCacheWindow", {414, 363}, kLayout), sys_(sys), app_(app) {
    setBorderStyle(ui::BorderStyle::Sizeable);
    setMaximizeBox(false);
    setPlacement(ui::Placement::MainFormCenter);
    log.setReadOnly(true);
    log.setVerticalScrollBar(true);
    log.setAccessibleName(infoGroup.caption());
    descriptionLabel.setWordWrap(true);
    closeButton.setCancel(true);

    analyseButton.onClick = [this] { onAnalyseClicked(); };
    closeButton.onClick = [this] { onCloseClicked(); };
}

void QqLiveCacheWindow::onCreated() {
    setAppWindow(true);
    setCaption(app_.title + "——QQLive缓存文件清理");
    analyse();
}

bool QqLiveCacheWindow::analyse() { return findExecutable() && findSettingsFile() && readCacheSettings(); }

bool QqLiveCacheWindow::findExecutable() {
    if (auto exePath = LiveExecutableFromRegistry(sys_)) found_.exePath = std::move(*exePath);
    // Without the key, an executable found (or picked) by an earlier analysis still counts.
    if (!IsExistingFile(sys_, found_.exePath)) {
        sys_.applicationMessageBox(kAskForExe, "提示");
        const auto picked = sys_.openFile(OwnerOf(*this), kLiveExecutable);
        if (!picked || !IsExistingFile(sys_, *picked)) {
            log.add(std::string(kNoExe));
            analyseButton.setEnabled(false);
            return false;
        }
        found_.exePath = *picked;
    }
    log.add(Joined(kExeFound, found_.exePath));
    sys_.messageBox(OwnerOf(*this), kCloseFirst, "注意", MessageButtons::Ok);
    return true;
}

bool QqLiveCacheWindow::findSettingsFile() {
    log.add("");
    // Without APPDATA the path is relative, and IsExistingFile takes it for a missing file.
    found_.iniPath = LiveSettingsFile(sys_);
    if (!IsExistingFile(sys_, found_.iniPath)) {
        log.add(std::string(kNoSettings));
        found_.iniPath.clear();
        return false;
    }
    log.add(Joined(kSettingsAt, found_.iniPath));
    log.add("");
    log.add(std::string(kReading));
    return true;
}

bool QqLiveCacheWindow::readCacheSettings() {
    found_.cacheFolder = LiveCacheFolder(sys_, found_.iniPath);
    if (!IsExistingFolder(sys_, found_.cacheFolder)) {
        log.add(std::string(kNoCache));
        return false;
    }
    log.add(Joined(kCacheAt, found_.cacheFolder));
    found_.cacheLimit = sys_.iniText(found_.iniPath, "Cache", "MaxUsingMB", "----");
    log.add(Joined(kLimit, found_.cacheLimit) + "MB");
    log.add(std::string(kAnalysed));
    return true;
}

void QqLiveCacheWindow::writeFigures(const FigureLabels& labels) {
    const FolderFigures figures = MeasureFolder(sys_, found_.cacheFolder);
    log.add("");
    log.add(Joined(labels.count, std::to_string(figures.files)) + "个");
    const std::int64_t bytes = figures.bytes;
    const std::int64_t kilobytes = bytes / 1024;
    log.add("");
    log.add(Joined(labels.bytes, std::to_string(bytes)));
    log.add(Joined(labels.kilobytes, std::to_string(kilobytes)));
    log.add(Joined(labels.megabytes, std::to_string(kilobytes / 1024)));
}

void QqLiveCacheWindow::onAnalyseClicked() {
    // Ignored inside a run: a nested run would sweep the folder the outer one is still walking.
    if (running_) return;
    RunningFlag running(running_);
    log.clear();
    if (!analyse()) return;
    if (!AskUntilClosed(sys_, OwnerOf(*this), LiveInstallFolder(found_.exePath), kQqLiveProgram)) {
        log.add("");
        log.add(std::string(kCancelledWhileRunning));
        return;
    }
    clean();
}

void QqLiveCacheWindow::clean() {
    static constexpr FigureLabels kBefore{"清理前缓存文件数量：", "清理前缓存文件实际占用空间（Byte）：", "清理前缓存文件实际占用空间（KB）：", "清理前缓存文件实际占用空间（MB）："};
    static constexpr FigureLabels kAfter{"清理后缓存文件数量：", "清理后缓存文件实际占用空间（Byte）：", "清理后缓存文件实际占用空间（KB）：", "清理后缓存文件实际占用空间（MB）："};
    log.add("");
    log.add(std::string(kEntering));
    if (IsExistingFolder(sys_, found_.cacheFolder)) writeFigures(kBefore);
    log.add("");
    SweepRun sweeping(sys_, SweepRun::Mode::Deleting, SweepRun::Record::Totals);
    if (IsProtectedFolder(sys_, found_.cacheFolder)) {
        log.add(std::string(kUnsafe));
    } else {
        log.add(std::string(kClearing));
        SweepQqLiveCache(sweeping, found_.cacheFolder);
        log.add(std::string(kCleared));
    }
    writeFigures(kAfter);
    // A file in use or a folder skipped must not look like a cache emptied.
    if (sweeping.report().anything()) log.add(SweepReportLine(sweeping.report()));
}

void QqLiveCacheWindow::onCloseClicked() { close(); }

}  // namespace sorvex
