#pragma once
// The running programs of the test provider: the program files a test says are running.

#include "platform/Processes.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex::test {

class TestProcesses : public virtual Processes {
public:
    // A process of the program file `image` (a full Windows path) starts or ends; the same file
    // may run more than once.
    void startProgram(std::string image) { running_.push_back(std::move(image)); }
    void endProgram(std::string_view image) {
        const auto process = std::find(running_.begin(), running_.end(), image);
        if (process != running_.end()) running_.erase(process);
    }

    std::vector<std::string> runningImages() override { return running_; }

private:
    std::vector<std::string> running_;
};

}  // namespace sorvex::test
