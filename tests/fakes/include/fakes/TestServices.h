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

#include <cstdint>
#include <functional>
#include <string>

namespace sorvex::test {

// Counts every pump and calls back, so a test can act in the middle of a walk (untick a box,
// press a button).
class TestPump : public virtual MessagePump {
public:
    std::function<void()> onPump;
    std::int64_t pumpCount() const { return pumps_; }
    void processMessages() override {
        ++pumps_;
        if (onPump) onPump();
    }
    // Nothing arrives that the test does not hand in through onPump.
    void waitForMessages(std::chrono::milliseconds) override {}

private:
    std::int64_t pumps_ = 0;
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
