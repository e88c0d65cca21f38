#pragma once
// Which thread does what while a run walks folders: the one threading model of measuring and
// sweeping alike.
//
// A run starts on one thread, the calling thread: a window's (Sorvex.exe has no other for its
// windows) or the console program's. Each walk of the run (a measurement, a planning or a deleting
// sweep) goes one of two ways, as the walk asks (`FolderWalk::threads`) and as far as the file
// system allows (`FileSystem::workerThreadsAllowed`):
//
// - On the calling thread. Every file-system call is made there, and the walk pumps at every entry
//   (`MessagePump::processMessages`), so whatever a pump does (a click handled, the console's
//   progress line drawn) happens between two entries. The console program walks so: it has no
//   windows to keep answering, its progress line reads the run between entries, and Ctrl-C stops
//   it at the next one. So does a walk through a provider that allows no workers.
// - On workers. The walk's file-system calls, and the bookkeeping of what it found and did, run on
//   worker threads of the walk's own; the calling thread sleeps until a message comes for its
//   windows or the work is done (`MessagePump::waitForMessages`, ended by `MessagePump::wake`),
//   and handles each message as it comes. A call that stalls for seconds (a disk under load, a
//   share that stops answering) stalls a worker, never the windows. A worker stops at its next
//   entry while the calling thread handles a message, so a dialog a message opens holds the walk
//   there, as a pump at every entry would. The windows walk so.
//
// What runs on which thread:
// - The calling thread alone: everything of the windows (handlers, timers, prompts), every pump,
//   `WalkWorkers::run`, and reading what a walk found (a measurement's figures, a sweep's plan and
//   report) once the call that walked returned.
// - The workers: `FileSystem` and `OpenFolder` calls (and the hooks a test provider runs inside
//   them), and recording what the walk finds and does; never a pump, a prompt or a window.
// - Any thread: `SweepRun::stopAtNextEntry`, `MessagePump::wake`.
//
// A measurement lists on as many workers at once as the walk gets; a sweep always on one, since it
// deletes in its plan's order and its first refusal stops it.

#include "platform/MessagePump.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sorvex {

// Where a walk asks to run: `workers` 0 on the calling thread; otherwise on worker threads, as
// many as that for a measurement and one for a sweep.
struct WalkThreads {
    unsigned workers = 0;

    static WalkThreads CallingThread() { return {0}; }
    // The windows' walks. A few workers listing at once hide the latency of opening each folder;
    // more only queue on the disk (and, under Wine, on its server).
    static WalkThreads OffTheCallingThread() { return {std::clamp(std::thread::hardware_concurrency(), 1u, 4u)}; }
};

// The threads one walk's work runs on, and the calling thread's part while it runs: a pump at
// every checkpoint when there are no workers; otherwise sleeping until a message comes, and
// handling it while the workers wait at their checkpoints.
class WalkWorkers {
public:
    using Task = std::function<void()>;

    // `threads` 0: every task runs on the calling thread, inside `run`.
    WalkWorkers(MessagePump& pump, unsigned threads);
    ~WalkWorkers();
    WalkWorkers(const WalkWorkers&) = delete;
    WalkWorkers& operator=(const WalkWorkers&) = delete;

    // Runs `task` and every task added while the run lasts, and returns once all have ended. The
    // first task to throw ends the run: the tasks not yet begun are dropped, and its exception is
    // thrown here once the others in hand have ended; so is an exception the pump throws, which
    // leaves the calling thread waiting for the work without handling messages. Calling thread
    // only, and not again from a message it handles meanwhile: a walk of its own gets workers of
    // its own.
    void run(Task task);
    // From inside a task: one more task for the run going on.
    void add(Task task);
    // From inside a task, at every entry: on the calling thread a pump; on a worker, returns once
    // the calling thread is not handling a message.
    void checkpoint();

private:
    bool finished() const { return tasks_.empty() && busy_ == 0; }
    void runHere(Task task);
    void handleMessages();
    void serve();
    void stopAndJoin();

    MessagePump& pump_;
    std::mutex lock_;
    std::condition_variable taskAdded_;      // for the workers: a task, or the stop
    std::condition_variable ended_;          // for the calling thread: the run ended
    std::condition_variable resumed_;        // for the workers: the calling thread handled its messages
    std::vector<Task> tasks_;                // the last added is taken first: a walk goes deep before wide
    unsigned busy_ = 0;                      // tasks taken and not ended
    std::exception_ptr failure_;
    bool stopping_ = false;
    std::atomic<bool> handling_ = false;     // the calling thread is handling a message
    // Stopped by `stopping_`, not by jthreads' stop tokens: under Wine, MinGW's libstdc++ 12 hangs
    // a thread whose condition_variable_any wait on a stop token ends as the stop is requested
    // (it waits for the stop callback through an atomic wait), and the join with it.
    std::vector<std::thread> threads_;
};

}  // namespace sorvex
