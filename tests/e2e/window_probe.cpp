#include "window_probe.h"

#include "installation.h"
#include "sorvex_app.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

std::string Numbered(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

void LayCache(const std::string& installation, int folders, int filesPerFolder) {
    const std::string cache = installation + "\\QQFileCache";
    MakeFolder(cache);
    const std::string content(4096, 'x');
    for (int folder = 0; folder < folders; ++folder) {
        const std::string path = cache + "\\" + Numbered(folder);
        MakeFolder(path);
        for (int file = 0; file < filesPerFolder; ++file) PutFile(path + "\\c" + Numbered(file) + ".tmp", content);
    }
}

}  // namespace

ProbedSweep ProbeLargeSweep(const std::string& installation, int folders, int filesPerFolder,
                            std::chrono::milliseconds bound) {
    MakeFolder(installation);
    PutFile(installation + "\\QQ.exe", std::string(1024, 'x'));
    LayCache(installation, folders, filesPerFolder);
    SetRegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\TENCENT\\QQ", "Install", installation);

    auto app = StartSorvex();
    const Window frame = OpenChecklistWindow(app, "QQ2008所产生的垃圾文件", "——QQ2008垃圾文件清理");
    const Control notice = frame.control("Static", "清理中，请耐心等候。");
    const Control bar = frame.controlOfClass("msctls_progress32", 0);
    frame.control("Button", "开始清理(&Go)").click();
    waitForMessageBox(app.process.id()).press(IDYES);
    if (!notice.waitShown()) throw Error("the busy panel never appeared");

    ProbedSweep probed;
    LRESULT position = bar.send(PBM_GETPOS);
    const Clock::time_point shown = Clock::now();
    Clock::time_point moved = shown;
    while (notice.isVisible()) {
        const Clock::time_point sent = Clock::now();
        DWORD_PTR ignored = 0;
        const bool answered = SendMessageTimeoutW(frame.handle(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                                  static_cast<UINT>(bound.count()), &ignored) != 0;
        const Clock::time_point now = Clock::now();
        if (answered) {
            probed.answers.push_back(std::chrono::duration_cast<std::chrono::microseconds>(now - sent));
        } else {
            ++probed.unanswered;
        }
        const LRESULT at = bar.send(PBM_GETPOS);
        if (at != position) {
            ++probed.barMoves;
            moved = now;
        }
        probed.longestStill =
            std::max(probed.longestStill, std::chrono::duration_cast<std::chrono::milliseconds>(now - moved));
        position = at;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the pace of the probes, not a wait for anything
    }
    probed.busy = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - shown);

    const MessageBoxWindow result = waitForMessageBox(app.process.id(), std::chrono::minutes(2));
    probed.result = result.text();
    result.press(IDOK);
    frame.close();
    if (!frame.waitGone()) throw Error("the QQ2008 window did not close");
    return probed;
}

}  // namespace e2e
