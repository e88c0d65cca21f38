#include "cleanup/PumpingWorker.h"

#include "base/Backoff.h"
#include "base/ScopeGuard.h"

#include <chrono>

namespace sorvex {

namespace {

// How long the owner sleeps at most before it looks whether the work is done.
constexpr auto kNap = std::chrono::milliseconds(1);

}  // namespace

PumpingWorker::PumpingWorker(MessagePump& pump) : pump_(pump), thread_([this] { serve(); }) {}

PumpingWorker::~PumpingWorker() {
    stopping_.store(true);
    request(requested_.load(std::memory_order_relaxed) + 1);
    thread_.join();
}

// Taking the lock before the wake-up means a worker that found no work under it is already
// asleep, so the wake-up cannot pass it by.
void PumpingWorker::request(unsigned ticket) {
    requested_.store(ticket, std::memory_order_release);
    { const std::lock_guard held(sleep_); }
    woken_.notify_one();
}

void PumpingWorker::handleMessages() {
    dispatching_.store(true);
    const ScopeGuard done([this] { dispatching_.store(false); });
    pump_.processMessages();
}

void PumpingWorker::runErased(void (*invoke)(void*), void* work) {
    invoke_ = invoke;
    work_ = work;
    const unsigned ticket = requested_.load(std::memory_order_relaxed) + 1;
    request(ticket);
    // The work uses the caller's objects: a pump that throws is answered only once it is done.
    std::exception_ptr pumpFailure;
    // Short work is over within the yielding; past it the owner sleeps until a message comes.
    const Backoff waiting;
    while (completed_.load(std::memory_order_acquire) != ticket) {
        if (!pumpFailure) {
            try {
                handleMessages();
            } catch (...) {
                pumpFailure = std::current_exception();
            }
        }
        if (pumpFailure || waiting.yielding()) waiting.pause();
        else pump_.waitForMessages(kNap);
    }
    const std::exception_ptr workFailure = std::exchange(failure_, nullptr);
    if (pumpFailure) std::rethrow_exception(pumpFailure);
    if (workFailure) std::rethrow_exception(workFailure);
}

void PumpingWorker::checkpoint() const {
    const Backoff held;
    while (dispatching_.load()) held.pause();
}

void PumpingWorker::serve() {
    unsigned seen = 0;
    for (;;) {
        // Pieces of work often follow each other closely: yield a while before sleeping.
        const Backoff idle;
        while (requested_.load(std::memory_order_acquire) == seen && idle.yielding()) idle.pause();
        {
            std::unique_lock held(sleep_);
            woken_.wait(held, [&] { return requested_.load(std::memory_order_acquire) != seen; });
        }
        seen = requested_.load(std::memory_order_acquire);
        if (stopping_.load()) return;
        try {
            invoke_(work_);
        } catch (...) {
            failure_ = std::current_exception();
        }
        completed_.store(seen, std::memory_order_release);
    }
}

}  // namespace sorvex
