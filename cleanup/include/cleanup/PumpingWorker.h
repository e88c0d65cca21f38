#pragma once
// A thread of its own for the calls of a thread that must keep pumping: the one the windows live
// on. A single file-system call can stall for seconds (a disk under load, a share that stops
// answering); made here, it leaves the calling thread free to answer its windows meanwhile.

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

// Makes one call at a time for its owner, who pumps until the call returns. The owner still
// decides every step: a dialog its pump opens holds whatever comes after the call in hand.
class PumpingWorker {
public:
    explicit PumpingWorker(MessagePump& pump);
    ~PumpingWorker();
    PumpingWorker(const PumpingWorker&) = delete;
    PumpingWorker& operator=(const PumpingWorker&) = delete;

    // What the call gives, or what it throws, on the calling thread. Not to be called again from
    // inside the pump while a call is in hand.
    template <typename Call>
    std::invoke_result_t<Call&> run(Call&& call) {
        using Result = std::invoke_result_t<Call&>;
        if constexpr (std::is_void_v<Result>) {
            runErased(&Invoke<Call>, &call);
        } else {
            std::optional<Result> result;
            auto keep = [&] { result.emplace(call()); };
            runErased(&Invoke<decltype(keep)>, &keep);
            return std::move(*result);
        }
    }

private:
    template <typename Call>
    static void Invoke(void* call) {
        (*static_cast<Call*>(call))();
    }
    void runErased(void (*invoke)(void*), void* call);
    void request(unsigned ticket);
    void serve();

    MessagePump& pump_;
    // Written by the owner before it raises `requested_`, read by the worker after it sees it.
    void (*invoke_)(void*) = nullptr;
    void* call_ = nullptr;
    std::exception_ptr failure_;  // written by the worker before it raises `completed_`
    std::atomic<unsigned> requested_ = 0;
    std::atomic<unsigned> completed_ = 0;
    std::atomic<bool> stopping_ = false;
    // Where the worker sleeps once it has waited long for a call (a dialog holds the sweep).
    std::mutex sleep_;
    std::condition_variable woken_;
    std::thread thread_;  // last: started once everything it reads is in place
};

}  // namespace sorvex
