#include "cleanup/WalkThreads.h"

#include "base/ScopeGuard.h"

#include <utility>

namespace sorvex {

WalkWorkers::WalkWorkers(MessagePump& pump, unsigned threads) : pump_(pump) {
    threads_.reserve(threads);
    try {
        for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { serve(); });
    } catch (...) {
        stopAndJoin();  // a thread that cannot start leaves none of the others running
        throw;
    }
}

WalkWorkers::~WalkWorkers() { stopAndJoin(); }

void WalkWorkers::stopAndJoin() {
    {
        const std::lock_guard held(lock_);
        stopping_ = true;
    }
    taskAdded_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WalkWorkers::run(Task task) {
    if (threads_.empty()) return runHere(std::move(task));
    std::unique_lock held(lock_);
    tasks_.push_back(std::move(task));
    taskAdded_.notify_one();
    std::exception_ptr pumpFailure;
    for (;;) {
        held.unlock();
        try {
            handleMessages();
        } catch (...) {
            pumpFailure = std::current_exception();
        }
        held.lock();
        if (pumpFailure) {
            // The tasks use the caller's objects: they end before the failure is answered.
            ended_.wait(held, [this] { return finished(); });
        }
        if (finished()) break;
        // A worker that ends the run after this look wakes the wait below, which stays woken.
        held.unlock();
        pump_.waitForMessages();
        held.lock();
    }
    const std::exception_ptr workFailure = std::exchange(failure_, nullptr);
    held.unlock();
    if (pumpFailure) std::rethrow_exception(pumpFailure);
    if (workFailure) std::rethrow_exception(workFailure);
}

void WalkWorkers::runHere(Task task) {
    const ScopeGuard dropped([this] { tasks_.clear(); });
    tasks_.push_back(std::move(task));
    while (!tasks_.empty()) {
        const Task next = std::move(tasks_.back());
        tasks_.pop_back();
        next();
    }
}

void WalkWorkers::add(Task task) {
    const std::lock_guard held(lock_);
    tasks_.push_back(std::move(task));
    if (!threads_.empty()) taskAdded_.notify_one();
}

void WalkWorkers::checkpoint() {
    if (threads_.empty()) {
        pump_.processMessages();
        return;
    }
    if (!handling_.load()) return;
    std::unique_lock held(lock_);
    resumed_.wait(held, [this] { return !handling_.load(); });
}

void WalkWorkers::handleMessages() {
    handling_.store(true);
    const ScopeGuard handled([this] {
        {
            const std::lock_guard held(lock_);
            handling_.store(false);
        }
        resumed_.notify_all();
    });
    pump_.processMessages();
}

void WalkWorkers::serve() {
    std::unique_lock held(lock_);
    for (;;) {
        taskAdded_.wait(held, [this] { return !tasks_.empty() || stopping_; });
        if (stopping_) return;
        Task task = std::move(tasks_.back());
        tasks_.pop_back();
        ++busy_;
        held.unlock();
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        task = nullptr;  // what it holds goes before the run can be seen to end
        held.lock();
        --busy_;
        if (failure) {
            if (!failure_) failure_ = failure;
            tasks_.clear();
        }
        if (finished()) {
            ended_.notify_all();
            pump_.wake();
        }
    }
}

}  // namespace sorvex
