// The one threading model of a run: a walk's work on the calling thread, pumping at every entry,
// or on workers while the calling thread sleeps until a message comes and handles it; a message
// it handles holds the work where it stands.

#include "cleanup/Sweep.h"
#include "cleanup/WalkThreads.h"
#include "fakes/TestDisk.h"
#include "fakes/TestServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sorvex {
namespace {

using namespace std::chrono_literals;
using test::TestDisk;
using test::TestPump;

// Waits, up to a bound that only a broken run reaches, until `done` holds.
template <typename Done>
bool WaitUntil(Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(100us);
    }
    return true;
}

// The threads a run's tasks ran on, from a task that adds `fanOut` more, each adding none.
std::set<std::thread::id> ThreadsOfARun(WalkWorkers& workers, int fanOut) {
    std::mutex lock;
    std::set<std::thread::id> seen;
    const auto note = [&] {
        const std::lock_guard held(lock);
        seen.insert(std::this_thread::get_id());
    };
    workers.run([&] {
        note();
        for (int i = 0; i < fanOut; ++i) workers.add([&] {
            std::this_thread::sleep_for(1ms);
            note();
        });
    });
    return seen;
}

TEST(WalkWorkers, WithoutWorkersEveryTaskRunsOnTheCallingThreadAndEachCheckpointPumps) {
    TestPump pump;
    WalkWorkers workers(pump, 0);
    EXPECT_EQ(ThreadsOfARun(workers, 8), std::set{std::this_thread::get_id()});

    // The last task added goes first, so a walk goes deep before wide.
    std::vector<int> order;
    workers.run([&] {
        for (int i = 1; i <= 3; ++i) workers.add([&order, i] { order.push_back(i); });
        workers.checkpoint();
        workers.checkpoint();
    });
    EXPECT_EQ(order, (std::vector{3, 2, 1}));
    EXPECT_EQ(pump.pumpCount(), 2);
}

TEST(WalkWorkers, WithWorkersNoTaskRunsOnTheCallingThread) {
    TestPump pump;
    WalkWorkers workers(pump, 4);
    const std::set<std::thread::id> seen = ThreadsOfARun(workers, 40);
    EXPECT_FALSE(seen.contains(std::this_thread::get_id()));
    EXPECT_GE(seen.size(), 1u);
    EXPECT_LE(seen.size(), 4u);
}

// The calling thread pumps once as the run begins, then once for each message that comes, and
// once more at most for the end: a thread that looked now and then would pump far more often
// over the 60 ms the work takes.
TEST(WalkWorkers, TheCallingThreadSleepsUntilAMessageComesAndHandlesIt) {
    TestPump pump;
    WalkWorkers workers(pump, 1);
    const auto caller = std::this_thread::get_id();
    bool pumpedElsewhere = false;
    pump.onPump = [&] { pumpedElsewhere = pumpedElsewhere || std::this_thread::get_id() != caller; };
    bool everyMessageHandled = true;
    workers.run([&] {
        for (int message = 1; message <= 3; ++message) {
            std::this_thread::sleep_for(20ms);
            const std::int64_t before = pump.pumpCount();
            pump.wake();  // a message comes for the windows
            everyMessageHandled = WaitUntil([&] { return pump.pumpCount() > before; }) && everyMessageHandled;
        }
    });
    EXPECT_TRUE(everyMessageHandled);
    EXPECT_FALSE(pumpedElsewhere);
    EXPECT_GE(pump.pumpCount(), 4);
    EXPECT_LE(pump.pumpCount(), 5);
}

TEST(WalkWorkers, TheFirstFailureReachesTheCallerOnceTheOthersEndAndTheWorkersGoOn) {
    TestPump pump;
    WalkWorkers workers(pump, 2);
    std::atomic<bool> slowEnded = false;
    std::atomic<int> begunAfterTheFailure = 0;
    EXPECT_THROW(workers.run([&] {
        workers.add([&] {
            std::this_thread::sleep_for(30ms);
            slowEnded = true;
        });
        std::this_thread::sleep_for(5ms);  // the slow one is taken
        throw std::runtime_error("unreadable");
    }),
                 std::runtime_error);
    EXPECT_TRUE(slowEnded) << "the run returned while a task was still using the caller's objects";

    // What was not begun when a task failed is dropped: on one worker, none of these can begin
    // before the task adding them ends.
    WalkWorkers one(pump, 1);
    EXPECT_THROW(one.run([&] {
        for (int i = 0; i < 50; ++i) one.add([&] { ++begunAfterTheFailure; });
        throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    EXPECT_EQ(begunAfterTheFailure.load(), 0);
    one.run([&] { one.add([&] { ++begunAfterTheFailure; }); });
    EXPECT_EQ(begunAfterTheFailure.load(), 1);

    int runs = 0;
    for (int i = 0; i < 1000; ++i) workers.run([&] { ++runs; });
    EXPECT_EQ(runs, 1000);
}

TEST(WalkWorkers, APumpThatThrowsIsAnsweredOnlyOnceTheWorkIsDoneAndPumpsNoMore) {
    TestPump pump;
    WalkWorkers workers(pump, 1);
    pump.onPump = [] { throw std::runtime_error("window closed"); };
    std::atomic<bool> finished = false;
    EXPECT_THROW(workers.run([&] {
        for (int i = 0; i < 5; ++i) pump.wake();  // messages keep coming
        std::this_thread::sleep_for(20ms);
        finished = true;
    }),
                 std::runtime_error);
    EXPECT_TRUE(finished);
    EXPECT_EQ(pump.pumpCount(), 1);
}

TEST(WalkWorkers, WorkStopsAtCheckpointsWhileTheCallingThreadHandlesAMessage) {
    TestPump pump;
    WalkWorkers workers(pump, 1);
    std::atomic<int> steps = 0;
    int stepsWhenOpened = -1;
    int stepsWhenClosed = -1;
    // The 3rd message keeps a dialog open a while.
    pump.onPump = [&] {
        if (pump.pumpCount() != 3) return;
        stepsWhenOpened = steps;
        std::this_thread::sleep_for(50ms);
        stepsWhenClosed = steps;
    };
    const auto pumpedOn = [&] {
        return WaitUntil([&] {
            workers.checkpoint();
            ++steps;
            if (steps % 50 == 0) pump.wake();
            return pump.pumpCount() >= 6;
        });
    };
    bool answered = false;
    workers.run([&] { answered = pumpedOn(); });
    EXPECT_TRUE(answered);
    ASSERT_GE(stepsWhenOpened, 0) << "the work ended before the dialog opened";
    // A step already past its checkpoint may end meanwhile; no further one starts.
    EXPECT_LE(stepsWhenClosed - stepsWhenOpened, 1);
}

// A disk whose deletions stall as a busy disk makes them stall, each until a message that comes
// meanwhile has been handled.
class StallingDisk final : public TestDisk {
public:
    explicit StallingDisk(TestPump& pump) {
        allowWorkerThreads();
        beforeRemoval = [this, &pump](std::string_view) {
            // Made on the caller's thread, the wait could only end by giving up.
            if (std::this_thread::get_id() == caller_) ++callsOnCaller;
            const std::int64_t before = pump.pumpCount();
            pump.wake();
            if (!WaitUntil([&] { return pump.pumpCount() > before; })) ++neverAnswered;
            ++deletions;
            return true;
        };
    }
    std::atomic<int> deletions = 0;
    std::atomic<int> callsOnCaller = 0;
    std::atomic<int> neverAnswered = 0;

private:
    std::thread::id caller_ = std::this_thread::get_id();
};

TEST(SweepOnWorker, WindowsAnswerThroughStalledCallsAndADialogHoldsTheSweep) {
    TestPump pump;
    StallingDisk disk(pump);
    for (int i = 0; i < 40; ++i) disk.makeFile("C:\\Cache\\" + std::to_string(100 + i) + ".tmp", "x");
    disk.makeFile("C:\\Cache\\keep.dat", "kept");

    // At the 20th pump a dialog opens and stays a while: a call already in hand may end
    // meanwhile, but the sweep takes no further step until it closes.
    int dialogsOpened = 0;
    int deletedWhenOpened = 0;
    int deletedWhenClosed = 0;
    pump.onPump = [&] {
        if (pump.pumpCount() != 20) return;
        ++dialogsOpened;
        deletedWhenOpened = disk.deletions;
        std::this_thread::sleep_for(50ms);
        deletedWhenClosed = disk.deletions;
    };
    SweepReport report;
    EXPECT_TRUE(ClearFolder({disk, pump}, "C:\\Cache", false, KeepRules::Named(std::vector<std::string_view>{"keep.dat"}),
                            report));

    EXPECT_EQ(disk.callsOnCaller, 0);
    EXPECT_EQ(disk.neverAnswered, 0);
    EXPECT_EQ(disk.removed().size(), 40u);
    EXPECT_TRUE(disk.exists("C:\\Cache\\keep.dat"));
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_LE(deletedWhenClosed - deletedWhenOpened, 1);
}

// Deletions in C:\First stall until the second sweep has begun, from a message they let in, so the
// first is still under way when it does.
class TwoSweepsDisk final : public TestDisk {
public:
    explicit TwoSweepsDisk(TestPump& pump) {
        allowWorkerThreads();
        beforeRemoval = [this, &pump](std::string_view path) {
            if (path.find("First") == std::string_view::npos) return true;
            pump.wake();
            return WaitUntil([&] { return secondStarted.load(); });
        };
    }
    std::atomic<bool> secondStarted = false;
};

// A window that disables nothing lets a second sweep start from a message handled during a run:
// it runs to its end inside that message, on workers of its own, and the first goes on after it.
TEST(SweepOnWorker, ASweepStartedFromAMessageDuringAnotherEndsAndTheFirstGoesOn) {
    TestPump pump;
    TwoSweepsDisk disk(pump);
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

// The walk asks; the provider allows: a walk gets the fewer of the two, and a provider that allows
// none keeps every walk on the calling thread.
TEST(FolderWalk, GetsTheWorkersItAsksForAsFarAsTheProviderAllows) {
    TestPump pump;
    TestDisk disk;
    EXPECT_EQ(FolderWalk(disk, pump, WalkThreads{4}).workers(), 0u);
    disk.allowWorkerThreads(2);
    EXPECT_EQ(FolderWalk(disk, pump, WalkThreads{4}).workers(), 2u);
    EXPECT_EQ(FolderWalk(disk, pump, WalkThreads::CallingThread()).workers(), 0u);
    disk.allowWorkerThreads();
    EXPECT_EQ(FolderWalk(disk, pump).workers(), WalkThreads::OffTheCallingThread().workers);
    EXPECT_GE(WalkThreads::OffTheCallingThread().workers, 1u);
    EXPECT_LE(WalkThreads::OffTheCallingThread().workers, 4u);
}

}  // namespace
}  // namespace sorvex
