#include "cleanup/PumpingWorker.h"

#include "base/Backoff.h"

namespace sorvex {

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
    // A sweep's calls take a few to a hundred microseconds: most are over while yielding.
    const Backoff waiting;
    while (completed_.load(std::memory_order_acquire) != ticket) {
        if (!pumpFailure) {
            try {
                pump_.processMessages();
            } catch (...) {
                pumpFailure = std::current_exception();
            }
        }
        waiting.pause();
    }
    const std::exception_ptr callFailure = std::exchange(failure_, nullptr);
    if (pumpFailure) std::rethrow_exception(pumpFailure);
    if (callFailure) std::rethrow_exception(callFailure);
}

void PumpingWorker::serve() {
    unsigned seen = 0;
    for (;;) {
        // The next call of a sweep comes within microseconds; a long wait is a dialog holding it.
        const Backoff idle;
        while (requested_.load(std::memory_order_acquire) == seen && idle.yielding()) idle.pause();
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
