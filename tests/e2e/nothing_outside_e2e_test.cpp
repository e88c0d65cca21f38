// Nothing outside, on the real platform: the real Sorvex.exe sweeps one prefix holding all four
// products, laid by the scenario with registry values of its own, with sentinels beside each
// installation, in both documents folders, in the folder the program was started from, beside QQ
// Music's and QQLive's caches, and behind host-symlink folder links inside a category, at a
// category and at an account folder. Every file is hashed before and after the run: only the
// ticked categories' files may go; every sentinel, kept name and unticked category's file stays
// byte for byte. Each case is its own ctest entry, in a prefix of its own.
//
// Wine cannot remove a link to a folder that holds files (Windows removes the link itself), so a
// ticked category holding a link ends its sweep there, told as one entry that could not be deleted,
// and its other files may or may not have gone before it.

#include "cleanup/Sweep.h"
#include "disk_tally.h"
#include "driver/text.h"
#include "fakes/FourProductMachine.h"
#include "installation.h"
#include "sorvex_app.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using sorvex::test::Fate;
using sorvex::test::FourProductMachine;
using sorvex::test::Laid;
using sorvex::test::Link;
using sorvex::test::LinkKind;
using sorvex::test::Owner;
using sorvex::test::Product;
using sorvex::test::Ticks;
using Case = sorvex::test::NothingOutsideCase;

// The documents folder the scenario gives the user: Wine's own is a link to the host's home. Wine
// writes "Shell Folders", which the program reads, again from "User Shell Folders" at every start.
const std::string kPersonal = "C:\\Docs\\tester";
const std::string kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const std::string kUserShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// The prefix's own folders, as Wine set them up, and the scenario's: the folder Sorvex.exe is
// started from (names a category gives relative to nothing land there) and a folder of C: for
// what the native machine keeps on a second drive.
sorvex::test::SystemFolders PrefixFolders() {
    return {
        .appData = e2e::EnvironmentText("APPDATA"),
        .personal = kPersonal,
        .commonDocuments = e2e::RegistryText(HKEY_LOCAL_MACHINE, kShellFolders, "Common Documents"),
        .startedFrom = "C:\\StartedHere",
        .otherDrive = "C:\\Data",
    };
}

HKEY RootOf(sorvex::test::Hive hive) {
    return hive == sorvex::test::Hive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// The whole machine: the four products registered and laid, every file with its own content.
void LayMachine(const FourProductMachine& machine) {
    e2e::SetRegistryText(HKEY_CURRENT_USER, kUserShellFolders, "Personal", kPersonal);
    e2e::SetRegistryText(HKEY_CURRENT_USER, kShellFolders, "Personal", kPersonal);
    for (const sorvex::test::RegistryValue& value : machine.registrations())
        e2e::SetRegistryText(RootOf(value.hive), value.key, value.name, value.value);

    for (const Laid& file : machine.laid()) e2e::LayFile(file.path, "content of " + file.path);
    for (const sorvex::test::SettingsFile& file : machine.settingsFiles()) e2e::LayFile(file.path, file.content);
    for (const Link& link : machine.links()) {
        for (const std::string& file : FourProductMachine::LinkTargetFiles())
            e2e::LayFile(link.target + "\\" + file, "sentinel behind " + link.path + ": " + file);
        sorvex::e2e::MakeHostFolderLink(link.path, link.target);
    }
}

// Every file of the machine by path; links are not entered (their targets are walked on their own).
sorvex::test::TreeDigest DigestMachine(const FourProductMachine& machine) {
    const sorvex::test::SystemFolders& system = machine.system;
    return e2e::DigestFiles({machine.tencent, machine.games, system.otherDrive, system.personal, system.startedFrom,
                             system.commonDocuments, system.appData + "\\Tencent"});
}

struct ChecklistWindow {
    const char* button;
    const char* titleSuffix;
};

ChecklistWindow ChecklistOf(Product product) {
    switch (product) {
    case Product::Qq2008: return {"QQ2008所产生的垃圾文件", "——QQ2008垃圾文件清理"};
    case Product::Qq2009: return {"QQ2009所产生的垃圾文件", "——QQ2009垃圾文件清理"};
    case Product::QqGame: return {"QQ游戏所产生的垃圾文件", "——QQ游戏垃圾文件清理"};
    default: break;
    }
    throw e2e::Error("not a checklist product");
}

// How a run ended, as the window showed it.
struct Outcome {
    std::vector<bool> ticked;
    std::string report;  // the result box, or QQLive's memo
    bool usableAfter = false;
};

// Sets the ticks with the window's own buttons. Select all may warn first.
void Tick(const e2e::RunningSorvex& app, const e2e::Window& cleaner, const e2e::ListBox& checklist, Ticks ticks) {
    if (ticks == Ticks::All) {
        cleaner.control("Button", "全选(&A)").click();
        const auto allTicked = [&] { return std::ranges::all_of(e2e::TicksOf(checklist), [](bool t) { return t; }); };
        ASSERT_TRUE(e2e::poll([&] { return e2e::findMessageBox(app.process.id()) || allTicked(); }));
        if (const auto warning = e2e::findMessageBox(app.process.id())) warning->press(IDOK);
        ASSERT_TRUE(e2e::poll(allTicked)) << "select all left items unticked";
        return;
    }
    // Neither opens a box, so each is sent and has been handled when the call returns.
    cleaner.control("Button", ticks == Ticks::Recommended ? "推荐(&G)" : "全不选(&N)").send(BM_CLICK);
}

Outcome RunChecklist(const e2e::RunningSorvex& app, const Case& c) {
    const ChecklistWindow which = ChecklistOf(c.window);
    const e2e::Window cleaner = e2e::OpenChecklistWindow(app, which.button, which.titleSuffix);
    const e2e::ListBox checklist(cleaner.controlOfClass("ListBox", 0));
    Outcome run;
    Tick(app, cleaner, checklist, c.ticks);
    run.ticked = e2e::TicksOf(checklist);
    const e2e::MessageBoxWindow result = e2e::GoAndConfirm(app, cleaner);
    run.report = result.text();
    e2e::saveScreenshot(cleaner, e2e::screenshotPath(std::string("nothing_outside_") + c.name));
    result.press(IDOK);
    const e2e::Control go = cleaner.control("Button", "开始清理(&Go)");
    const e2e::Control bar = cleaner.controlOfClass("msctls_progress32", 0);
    run.usableAfter = e2e::poll([&] { return go.isEnabled() && checklist.isEnabled() && !bar.isVisible(); });
    return run;
}

void AnswerCloseFirst(const e2e::RunningSorvex& app) {
    const e2e::MessageBoxWindow box = e2e::waitForMessageBox(app.process.id());
    EXPECT_EQ(box.text(), "清理前请先关闭QQlive！");
    box.press(IDOK);
}

Outcome RunQqLive(const e2e::RunningSorvex& app) {
    app.chooser.control("Button", "QQLive所产生的缓存文件").click();
    AnswerCloseFirst(app);
    const e2e::Window window = e2e::waitForWindow(std::string(e2e::kAppTitle) + "——QQLive缓存文件清理", app.process.id());
    const e2e::Control memo = window.controlOfClass("Edit", 0);
    const e2e::Control clean = window.control("Button", "分析并清理掉缓存文件(&F)");
    clean.click();
    AnswerCloseFirst(app);
    // The run's last figure and the report below it are written in one go.
    const bool ended =
        e2e::poll([&] { return memo.text().find("清理后缓存文件实际占用空间（MB）") != std::string::npos; }, 60s);
    return {{true}, memo.text(), ended && clean.isEnabled()};
}

class NothingOutside : public ::testing::TestWithParam<Case> {};

TEST_P(NothingOutside, OnlyTheTickedCategoriesLoseFiles) {
    const Case& c = GetParam();
    const FourProductMachine machine(PrefixFolders());
    ASSERT_FALSE(machine.system.appData.empty());
    ASSERT_FALSE(machine.system.commonDocuments.empty());
    LayMachine(machine);
    const sorvex::test::TreeDigest before = DigestMachine(machine);

    // Started from a folder of its own, which it inherits as its working folder.
    ASSERT_TRUE(SetCurrentDirectoryW(e2e::widen(machine.system.startedFrom).c_str()));
    auto app = e2e::StartSorvex();
    const Outcome run = c.window == Product::QqLive ? RunQqLive(app) : RunChecklist(app, c);
    EXPECT_TRUE(run.usableAfter) << "the window did not come back after the run";
    app.process.end();
    ASSERT_EQ(e2e::RegistryText(HKEY_CURRENT_USER, kShellFolders, "Personal"), kPersonal)
        << "the documents folder moved under the run";

    const auto ticked = [&](const Owner& owner) { return sorvex::test::IsTicked(owner, c.window, run.ticked); };
    // Laid files go only with a ticked category; link targets and everything else stay. A link
    // inside a ticked category, which Wine can only follow, is left and told; one at a category
    // is refused and told.
    int unsafe = 0;
    int linksLeft = 0;
    for (const Link& link : machine.links()) {
        if (!ticked(link.owner)) continue;
        ++(link.kind == LinkKind::InsideCategory ? linksLeft : unsafe);
    }
    std::map<std::string, Fate> fates;
    int going = 0;
    for (const Laid& file : machine.laid()) {
        if (!ticked(file.owner)) continue;
        fates[file.path] = Fate::Goes;
        ++going;
    }
    const auto fate = [&](const std::string& path) {
        const auto found = fates.find(path);
        return found == fates.end() ? Fate::Stays : found->second;
    };
    std::printf("%zu files hashed, %d to go, %zu may go; the run said:\n%s\n", before.size(), going,
                fates.size() - static_cast<std::size_t>(going), run.report.c_str());
    const std::vector<std::string> faults = sorvex::test::DigestFaults(before, DigestMachine(machine), fate);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    for (const Link& link : machine.links()) {
        if (link.kind != LinkKind::InsideCategory || !ticked(link.owner)) {
            EXPECT_TRUE(e2e::Exists(link.path)) << "the link " << link.path << " went";
        }
    }

    // The tick sets that matter: all, the recommended ones, none.
    EXPECT_EQ(fates.empty(), c.ticks == Ticks::None) << fates.size();
    const std::string told = sorvex::SweepReportLine({.unsafeFolders = unsafe, .linksLeft = linksLeft});
    // Told exactly what happened, or nothing beyond the figures.
    EXPECT_TRUE(run.report.ends_with(told.empty() ? std::string("大小的空间。") : told)) << run.report;
    EXPECT_EQ(run.report.find("跳过了") != std::string::npos, unsafe > 0) << run.report;
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, NothingOutside, ::testing::ValuesIn(sorvex::test::kNothingOutsideCases),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
