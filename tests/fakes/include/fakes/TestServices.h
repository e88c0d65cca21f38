#pragma once
// The Linux provider of every platform concern, for native tests: a temporary disk that stands for
// the drives (TestDisk), an in-memory registry (TestRegistry) and environment, INI files read with
// Windows' rules (TestSettings), the running programs a test names (TestProcesses), and dialogs and message boxes that answer from a script and
// record what they were shown (TestPrompts). Paths that are not absolute Windows paths are never
// resolved: the program must not depend on its working folder.

#include "platform/Services.h"
#include "fakes/TestDisk.h"
#include "fakes/TestModule.h"
#include "fakes/TestProcesses.h"
#include "fakes/TestPrompts.h"
#include "fakes/TestRegistry.h"
#include "fakes/TestSettings.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace sorvex::test {

// Counts every pump and calls back, so a test can act in the middle of a walk (untick a box,
// press a button). A wait sleeps until wake(), which a test calls for a message arriving.
class TestPump : public virtual MessagePump {
public:
    // On the thread that pumps: the test's, or the walk's own when it runs there.
    std::function<void()> onPump;
    std::int64_t pumpCount() const { return pumps_.load(); }
    void processMessages() override {
        ++pumps_;
        if (onPump) onPump();
    }
    void waitForMessages() override {
        std::unique_lock held(lock_);
        wakeUp_.wait(held, [this] { return woken_; });
        woken_ = false;
    }
    void wake() override {
        {
            const std::lock_guard held(lock_);
            woken_ = true;
        }
        wakeUp_.notify_all();
    }

private:
    std::atomic<std::int64_t> pumps_ = 0;  // read by walks on workers
    std::mutex lock_;
    std::condition_variable wakeUp_;
    bool woken_ = false;
};

class TestServices : public Services,
                     public TestDisk,
                     public TestRegistry,
                     public TestSettings,
                     public TestPrompts,
                     public TestShell,
                     public TestPump,
                     public TestModule,
                     public TestProcesses {
public:
    // The settings read their INI files from the disk, a base made before them.
    TestServices() : TestSettings(static_cast<const TestDisk&>(*this)) {}
    // The disk is a folder laid out beforehand, left in place (see TestDisk).
    explicit TestServices(std::string existingRoot)
        : TestDisk(std::move(existingRoot)), TestSettings(static_cast<const TestDisk&>(*this)) {}
};

}  // namespace sorvex::test
