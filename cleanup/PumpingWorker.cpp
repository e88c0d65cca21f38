#include "cleanup/PumpingWorker.h"

#include <chrono>

namespace sorvex {

namespace {

using Clock = std::chrono::steady_clock;

// A sweep's calls come back to back, a few to a hundred microseconds each. Handing them over by
// blocking and waking costs about as much again (far more under Wine, where each wake-up is a
// round trip to its server), so both sides yield while they wait for a while first: the owner
// through one call, the worker between one call and the next.
constexpr auto kYielding = std::chrono::milliseconds(2);
// Past that the call has stalled: the owner checks back this often, pumping each time.
constexpr auto kNap = std::chrono::milliseconds(1);

}  // namespace

PumpingWorker::PumpingWorker(MessagePump& pump) : pump_(pump), thread_([this] { serve(); }) {}

PumpingWorker::~PumpingWorker() {
    stopping_.store(true);
    request(requested_.load(std::memory_order_relaxed) + 1);
    thread_.join();
}

// Taking the lock before the wake-up means a worker that found no call under it is already
// asleep, so the wake-up cannot pass it by.
void PumpingWorker::request(unsigned ticket) {
    requested_.store(ticket, std::memory_order_release);
    { const std::lock_guard held(sleep_); }
    woken_.notify_one();
}

void PumpingWorker::runErased(void (*invoke)(void*), void* call) {
    invoke_ = invoke;
    call_ = call;
    const unsigned ticket = requested_.load(std::memory_order_relaxed) + 1;
    request(ticket);
    // The call works on the caller's objects: a pump that throws is answered only once it is done.
    std::exception_ptr pumpFailure;
    const auto start = Clock::now();
    while (completed_.load(std::memory_order_acquire) != ticket) {
        if (!pumpFailure) {
            try {
                pump_.processMessages();
            } catch (...) {
                pumpFailure = std::current_exception();
            }
        }
        if (Clock::now() - start < kYielding) std::this_thread::yield();
        else std::this_thread::sleep_for(kNap);
    }
    const std::exception_ptr callFailure = std::exchange(failure_, nullptr);
    if (pumpFailure) std::rethrow_exception(pumpFailure);
    if (callFailure) std::rethrow_exception(callFailure);
}

void PumpingWorker::serve() {
    unsigned seen = 0;
    for (;;) {
        const auto idle = Clock::now();
        while (requested_.load(std::memory_order_acquire) == seen && Clock::now() - idle < kYielding)
            std::this_thread::yield();
        {
            std::unique_lock held(sleep_);
            woken_.wait(held, [&] { return requested_.load(std::memory_order_acquire) != seen; });
        }
        seen = requested_.load(std::memory_order_acquire);
        if (stopping_.load()) return;
        try {
            invoke_(call_);
        } catch (...) {
            failure_ = std::current_exception();
        }
        completed_.store(seen, std::memory_order_release);
    }
}

}  // namespace sorvex
