// Work done on a worker thread while the caller keeps pumping, and a sweep through a provider
// whose calls stall: the window's thread answers throughout, and a message it handles holds the
// sweep where it stands.

#include "cleanup/Sweep.h"
#include "cleanup/PumpingWorker.h"
#include "fakes/TestDisk.h"
#include "fakes/TestServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sorvex {
namespace {

using namespace std::chrono_literals;
using test::TestDisk;
using test::TestPump;

// Waits, up to a bound that only a broken worker reaches, until `done` holds.
template <typename Done>
bool WaitUntil(Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(100us);
    }
    return true;
}

TEST(PumpingWorker, TheCallerPumpsWhileTheCallRunsElsewhere) {
    TestPump pump;
    PumpingWorker worker(pump);
    const auto caller = std::this_thread::get_id();
    // The call returns only once the caller has pumped a few times meanwhile: a caller that
    // waited without pumping would leave it to give up.
    const auto before = pump.pumpCount();
    std::atomic<std::int64_t> pumps{0};
    pump.onPump = [&] { pumps = pump.pumpCount(); };
    const auto [answered, where] = worker.run([&] {
        return std::pair{WaitUntil([&] { return pumps - before >= 3; }), std::this_thread::get_id()};
    });
    EXPECT_TRUE(answered);
    EXPECT_NE(where, caller);
}

TEST(PumpingWorker, GivesResultsAndFailuresToTheCallerAndGoesOn) {
    TestPump pump;
    PumpingWorker worker(pump);
    EXPECT_EQ(worker.run([] { return std::string("结果"); }), "结果");
    EXPECT_THROW(worker.run([]() -> int { throw std::runtime_error("refused"); }), std::runtime_error);
    int calls = 0;
    for (int i = 0; i < 1000; ++i) worker.run([&] { ++calls; });
    EXPECT_EQ(calls, 1000);
}

TEST(PumpingWorker, APumpThatThrowsIsAnsweredOnlyOnceTheCallIsDone) {
    TestPump pump;
    PumpingWorker worker(pump);
    pump.onPump = [] { throw std::runtime_error("pump"); };
    std::atomic<bool> finished{false};
    // The call uses the caller's objects to the end; leaving it running would let them go.
    EXPECT_THROW(worker.run([&] {
        std::this_thread::sleep_for(20ms);
        finished = true;
    }),
                 std::runtime_error);
    EXPECT_TRUE(finished);
}

TEST(PumpingWorker, WorkStopsAtCheckpointsWhileTheCallerHandlesAMessage) {
    TestPump pump;
    PumpingWorker worker(pump);
    std::atomic<int> steps{0};
    std::atomic<std::int64_t> pumps{0};  // the pump's count, for the worker to read
    int stepsWhenOpened = -1;
    int stepsWhenClosed = -1;
    // A message handled at the 5th pump keeps a dialog open a while.
    pump.onPump = [&] {
        pumps = pump.pumpCount();
        if (pumps != 5) return;
        stepsWhenOpened = steps;
        std::this_thread::sleep_for(50ms);
        stepsWhenClosed = steps;
    };
    // Steps until the pump has gone on past the dialog, or a bound only a broken worker reaches.
    const bool pumpedOn = worker.run([&] {
        return WaitUntil([&] {
            worker.checkpoint();
            ++steps;
            return pumps >= 10;
        });
    });
    EXPECT_TRUE(pumpedOn);
    ASSERT_GE(stepsWhenOpened, 0) << "the work ended before the dialog opened";
    // A step already past its checkpoint may end meanwhile; no further one starts.
    EXPECT_LE(stepsWhenClosed - stepsWhenOpened, 1);
}

// A disk whose deletions wait, as a busy disk makes them wait, until the caller has pumped.
class StallingDisk final : public TestDisk {
public:
    StallingDisk() {
        beforeRemoval = [this](std::string_view) {
            // Made on the caller's thread, the wait could only end by giving up.
            const auto pumped = pumpsSeen.load();
            if (std::this_thread::get_id() == caller_) ++callsOnCaller;
            else if (!WaitUntil([&] { return pumpsSeen.load() > pumped; })) ++neverAnswered;
            ++deletions;
            return true;
        };
    }
    bool callsMayStall() override { return true; }
    std::atomic<std::int64_t> pumpsSeen{0};  // set by the pump, read by the calls
    std::atomic<int> deletions{0};
    int callsOnCaller = 0;
    int neverAnswered = 0;

private:
    std::thread::id caller_ = std::this_thread::get_id();
};

TEST(SweepOnWorker, WindowsAnswerThroughStalledCallsAndADialogHoldsTheSweep) {
    TestPump pump;
    StallingDisk disk;
    for (int i = 0; i < 40; ++i) disk.makeFile("C:\\Cache\\" + std::to_string(100 + i) + ".tmp", "x");
    disk.makeFile("C:\\Cache\\keep.dat", "kept");

    // At the 20th pump a dialog opens and stays a while: a call already in hand may end
    // meanwhile, but the sweep takes no further step until it closes.
    int dialogsOpened = 0;
    int deletedWhenOpened = 0;
    int deletedWhenClosed = 0;
    pump.onPump = [&] {
        disk.pumpsSeen = pump.pumpCount();
        if (pump.pumpCount() != 20) return;
        ++dialogsOpened;
        deletedWhenOpened = disk.deletions;
        std::this_thread::sleep_for(50ms);
        deletedWhenClosed = disk.deletions;
    };
    SweepReport report;
    const FolderWalk walk(disk, pump);
    EXPECT_TRUE(ClearFolder(walk, "C:\\Cache", false, KeepRules::Named(std::vector<std::string_view>{"keep.dat"}), report));

    EXPECT_EQ(disk.callsOnCaller, 0);
    EXPECT_EQ(disk.neverAnswered, 0);
    EXPECT_EQ(disk.removed().size(), 40u);
    EXPECT_TRUE(disk.exists("C:\\Cache\\keep.dat"));
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_LE(deletedWhenClosed - deletedWhenOpened, 1);
}

// A provider whose calls may stall, so sweeps go on their worker; deletions in C:\\First wait until
// the second sweep has begun, so the first is still under way when it does.
class TwoSweepsDisk final : public TestDisk {
public:
    TwoSweepsDisk() {
        beforeRemoval = [this](std::string_view path) {
            return path.find("First") == std::string_view::npos || WaitUntil([&] { return secondStarted.load(); });
        };
    }
    bool callsMayStall() override { return true; }
    std::atomic<bool> secondStarted{false};
};

// A window that disables nothing lets a second sweep start from a message handled during a run:
// it runs to its end inside that message, and the first goes on after it.
TEST(SweepOnWorker, ASweepStartedFromAMessageDuringAnotherEndsAndTheFirstGoesOn) {
    TestPump pump;
    TwoSweepsDisk disk;
    for (int i = 0; i < 50; ++i) {
        disk.makeFile("C:\\First\\" + std::to_string(i) + ".tmp", "x");
        disk.makeFile("C:\\Second\\" + std::to_string(i) + ".tmp", "x");
    }
    const FolderWalk walk(disk, pump);
    bool secondCleared = false;
    bool secondEmptyAtItsEnd = false;
    pump.onPump = [&] {
        if (disk.secondStarted) return;
        disk.secondStarted = true;
        secondCleared = ClearFolder(walk, "C:\\Second", false);
        secondEmptyAtItsEnd = !disk.exists("C:\\Second\\0.tmp") && !disk.exists("C:\\Second\\49.tmp");
    };
    EXPECT_TRUE(ClearFolder(walk, "C:\\First", false));
    EXPECT_TRUE(secondCleared);
    EXPECT_TRUE(secondEmptyAtItsEnd);
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(disk.exists("C:\\First\\" + std::to_string(i) + ".tmp")) << i;
}

}  // namespace
}  // namespace sorvex
