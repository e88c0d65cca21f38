#pragma once
// A thread of its own for work that the thread the windows live on waits for. A single
// file-system call can stall for seconds (a disk under load, a share that stops answering); done
// here, the work leaves that thread asleep until someone asks something of its windows, and so
// free to answer at once, however busy the machine.

#include "platform/MessagePump.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace sorvex {

// Does one piece of work at a time for its owner, who handles its windows' messages until the
// work is done. The work stops at every checkpoint while the owner is handling one, so a dialog
// a message opens holds it there.
class PumpingWorker {
public:
    explicit PumpingWorker(MessagePump& pump);
    ~PumpingWorker();
    PumpingWorker(const PumpingWorker&) = delete;
    PumpingWorker& operator=(const PumpingWorker&) = delete;

    // What the work gives, or what it throws, on the calling thread. Not to be called again from
    // inside the pump while work is in hand.
    template <typename Work>
    std::invoke_result_t<Work&> run(Work&& work) {
        using Result = std::invoke_result_t<Work&>;
        if constexpr (std::is_void_v<Result>) {
            runErased(&Invoke<Work>, &work);
        } else {
            std::optional<Result> result;
            auto keep = [&] { result.emplace(work()); };
            runErased(&Invoke<decltype(keep)>, &keep);
            return std::move(*result);
        }
    }

    // On the worker, inside the work: returns once the owner is not handling a message.
    void checkpoint() const;

private:
    template <typename Work>
    static void Invoke(void* work) {
        (*static_cast<Work*>(work))();
    }
    void runErased(void (*invoke)(void*), void* work);
    void request(unsigned ticket);
    void handleMessages();
    void serve();

    MessagePump& pump_;
    // Written by the owner before it raises `requested_`, read by the worker after it sees it.
    void (*invoke_)(void*) = nullptr;
    void* work_ = nullptr;
    std::exception_ptr failure_;  // written by the worker before it raises `completed_`
    std::atomic<unsigned> requested_ = 0;
    std::atomic<unsigned> completed_ = 0;
    std::atomic<bool> dispatching_ = false;  // the owner is handling a message
    std::atomic<bool> stopping_ = false;
    // Where the worker sleeps between pieces of work.
    std::mutex sleep_;
    std::condition_variable woken_;
    std::thread thread_;  // last: started once everything it reads is in place
};

}  // namespace sorvex
