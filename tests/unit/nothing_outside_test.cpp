// Nothing outside: every product window sweeps one machine that holds all four products, with
// sentinels beside each installation, in both documents folders, in the program's own folder,
// beside QQ Music's and QQLive's caches, and behind folder links inside a category, at a category
// and at an account folder. Every file on the disk is hashed before and after the run: only the
// files of the ticked categories may go, every kept name and everything else stays byte for byte.

#include "app/ChooserWindow.h"
#include "cleaners/Qq2008Cleaner.h"
#include "cleaners/Qq2009Cleaner.h"
#include "cleaners/QqGameCleaner.h"
#include "cleanup/Sweep.h"
#include "cleaners/QqLiveCacheWindow.h"
#include "fakes/FourProductMachine.h"
#include "fakes/TestDiskDigest.h"
#include "fakes/TestServices.h"
#include "fakes/TreeDigest.h"
#include "window_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace sorvex {
namespace {

using test::FourProductMachine;
using test::Laid;
using test::Link;
using test::LinkKind;
using test::Owner;
using test::Product;
using test::Ticks;
using Case = test::NothingOutsideCase;

const std::string kProfile = "C:\\Users\\tester";

// The program is installed beside the products; the caches, QQLive and the link targets are on
// a second drive.
const FourProductMachine kMachine({
    .appData = kProfile + "\\AppData\\Roaming",
    .personal = kProfile + "\\Documents",
    .commonDocuments = "C:\\Users\\Public\\Documents",
    .startedFrom = "C:\\Program Files\\Sorvex",
    .otherDrive = "D:",
});

RegistryRoot RootOf(test::Hive hive) {
    return hive == test::Hive::LocalMachine ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
}

// The whole machine: the four products registered and laid, every file with its own content.
void LayMachine(test::TestServices& sys) {
    const test::SystemFolders& system = kMachine.system;
    sys.setExecutablePath(system.startedFrom + "\\Sorvex.exe");
    sys.setEnvironment("APPDATA", system.appData);
    sys.setRegistryValue(RegistryRoot::LocalMachine,
                         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Common Documents",
                         system.commonDocuments);
    sys.setRegistryValue(RegistryRoot::CurrentUser,
                         "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal",
                         system.personal);
    for (const test::RegistryValue& value : kMachine.registrations())
        sys.setRegistryValue(RootOf(value.hive), value.key, value.name, value.value);

    const std::string desktopFile = kProfile + "\\Desktop\\todo.txt";
    sys.makeFile(desktopFile, "content of " + desktopFile);
    for (const Laid& file : kMachine.laid()) sys.makeFile(file.path, "content of " + file.path);
    for (const test::SettingsFile& file : kMachine.settingsFiles()) sys.makeFile(file.path, file.content);
    for (const Link& link : kMachine.links()) {
        for (const std::string& file : FourProductMachine::LinkTargetFiles())
            sys.makeFile(link.target + "\\" + file, "sentinel behind " + link.path + ": " + file);
        sys.makeFolderLink(link.path, link.target);
    }
}

// Opens the window, sets its ticks with its own buttons, runs it as a user would, and gives the
// ticked categories and the message that ended the run (the result box, or QQLive's last line).
struct Outcome {
    // The index is the category number, the same one that Owner::category holds, so the two can be
    // compared directly.
    std::vector<bool> ticked;
    // Stays empty when the run did not end with its closing message, which the first test treats
    // as a failure.
    std::string report;
    bool usableAfter = false;
};

void Tick(ChecklistWindow& w, Ticks ticks) {
    if (ticks == Ticks::All) w.selectAllButton.click();
    if (ticks == Ticks::Recommended) w.recommendedButton.click();
    if (ticks == Ticks::None) w.selectNoneButton.click();
}

template <typename Window>
Outcome RunChecklist(test::TestServices& sys, AppContext& app, Ticks ticks) {
    Window w(sys, app);
    w.show();
    Tick(w, ticks);
    Outcome run;
    for (int i = 0; i < w.categoryList.count(); ++i) run.ticked.push_back(w.categoryList.checked(i));
    w.goButton.click();
    if (!sys.messages().empty() && sys.messages().back().caption == "清理完毕！") run.report = sys.messages().back().text;
    run.usableAfter = test::StillBusy(w).empty();
    return run;
}

Outcome RunQqLive(test::TestServices& sys, AppContext& app) {
    QqLiveCacheWindow w(sys, app);
    w.show();
    w.analyseButton.click();
    // This window has no checklist, so its one category counts as ticked and the case's ticks are
    // not used. The single true makes category 0 valid for the owner check in the first test.
    Outcome run{{true}, w.log.lines().empty() ? "" : w.log.lines().back(), w.analyseButton.enabled()};
    return run;
}

Outcome RunWindow(test::TestServices& sys, AppContext& app, const Case& c) {
    switch (c.window) {
    case Product::Qq2008: return RunChecklist<Qq2008Cleaner>(sys, app, c.ticks);
    case Product::Qq2009: return RunChecklist<Qq2009Cleaner>(sys, app, c.ticks);
    case Product::QqGame: return RunChecklist<QqGameCleaner>(sys, app, c.ticks);
    case Product::QqLive: return RunQqLive(sys, app);
    case Product::None: break;
    }
    return {};
}

// What the window would delete with the same ticks, as its preview finds it.
template <typename Window>
SweepPlan PlanChecklist(test::TestServices& sys, AppContext& app, Ticks ticks) {
    Window w(sys, app);
    w.show();
    Tick(w, ticks);
    // A plan is needed even with nothing ticked, because the None cases expect one with no files
    // in it.
    return w.planTicked().value();
}

SweepPlan PlanWindow(test::TestServices& sys, AppContext& app, const Case& c) {
    switch (c.window) {
    case Product::Qq2008: return PlanChecklist<Qq2008Cleaner>(sys, app, c.ticks);
    case Product::Qq2009: return PlanChecklist<Qq2009Cleaner>(sys, app, c.ticks);
    case Product::QqGame: return PlanChecklist<QqGameCleaner>(sys, app, c.ticks);
    case Product::QqLive: {
        SweepRun planning(sys, SweepRun::Mode::Planning);
        SweepQqLiveCache(planning, kMachine.liveCache);
        return planning.plan();
    }
    case Product::None: break;
    }
    return {};
}

using NothingOutside = test::WindowTestWithParam<Case>;

TEST_P(NothingOutside, OnlyTheTickedCategoriesLoseFiles) {
    const Case& c = GetParam();
    test::TestServices sys;
    LayMachine(sys);
    const test::TreeDigest before = test::DigestDisk(sys);

    const Outcome run = RunWindow(sys, app, c);
    ASSERT_FALSE(run.report.empty()) << "the run did not end with its report";
    EXPECT_TRUE(run.usableAfter);
    const auto ticked = [&](const Owner& owner) { return test::IsTicked(owner, c.window, run.ticked); };

    // Laid files go only with a ticked category; links inside one go with it (their targets
    // stay), links at a category or an account folder are never touched.
    std::map<std::string, test::Fate> fates;
    int going = 0;
    for (const Laid& file : kMachine.laid()) {
        const bool goes = ticked(file.owner);
        fates[sys.hostPath(file.path)] = goes ? test::Fate::Goes : test::Fate::Stays;
        going += goes;
    }
    int unsafe = 0;
    for (const Link& link : kMachine.links()) {
        const bool inside = link.kind == LinkKind::InsideCategory;
        fates[sys.hostPath(link.path)] = inside && ticked(link.owner) ? test::Fate::Goes : test::Fate::Stays;
        unsafe += link.kind == LinkKind::AtCategory && ticked(link.owner);
    }
    const auto fate = [&](const std::string& path) {
        const auto found = fates.find(path);
        return found == fates.end() ? test::Fate::Stays : found->second;
    };
    const std::vector<std::string> faults = test::DigestFaults(before, test::DigestDisk(sys), fate);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);

    // The tick sets that matter: all, the recommended ones, none.
    EXPECT_EQ(going > 0, c.ticks != Ticks::None) << going;
    // A category that is a link is refused and told; nothing else was unsafe or refused.
    const std::string told = unsafe ? SweepReportLine({.unsafeFolders = unsafe}) : "";
    EXPECT_EQ(run.report.ends_with(told), true) << run.report;
    EXPECT_EQ(run.report.find("跳过了") != std::string::npos, unsafe > 0) << run.report;
    EXPECT_EQ(sys.relativePathsSeen(), 0) << "a path was left to the working folder";
}

TEST_P(NothingOutside, TheSweepDeletesExactlyThePlannedFilesInTheirOrder) {
    const Case& c = GetParam();
    test::TestServices sys;
    LayMachine(sys);
    const test::TreeDigest before = test::DigestDisk(sys);
    const SweepPlan plan = PlanWindow(sys, app, c);
    EXPECT_EQ(test::DigestDisk(sys), before) << "planning changed the disk";
    EXPECT_TRUE(sys.removed().empty());
    EXPECT_EQ(plan.files.empty(), c.ticks == Ticks::None);

    RunWindow(sys, app, c);
    const test::TreeDigest after = test::DigestDisk(sys);
    std::set<std::string> links;
    for (const Link& link : kMachine.links()) links.insert(sys.hostPath(link.path));
    std::set<std::string> filesGone;
    for (const auto& entry : before)
        if (!after.contains(entry.first) && !links.contains(entry.first)) filesGone.insert(entry.first);
    std::set<std::string> planned;
    for (const PlannedFile& file : plan.files) planned.insert(sys.hostPath(file.path));
    EXPECT_EQ(planned.size(), plan.files.size()) << "a file is planned twice";
    EXPECT_EQ(filesGone, planned);

    std::vector<std::string> deletedInOrder;
    for (const std::string& path : sys.removed())
        if (planned.contains(sys.hostPath(path))) deletedInOrder.push_back(path);
    std::vector<std::string> plannedInOrder;
    for (const PlannedFile& file : plan.files) plannedInOrder.push_back(file.path);
    EXPECT_EQ(deletedInOrder, plannedInOrder);

    // What the plan keeps by name is still there.
    for (const KeptEntry& kept : plan.kept) {
        if (kept.reason != KeptBecause::KeptName) continue;
        EXPECT_TRUE(sys.exists(kept.path)) << kept.path;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, NothingOutside, ::testing::ValuesIn(test::kNothingOutsideCases),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sorvex
