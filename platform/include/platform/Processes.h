#pragma once
// The programs running on this machine, as far as the current user may see them: what the
// windows ask before they sweep the files a running product holds open.

#include <string>
#include <vector>

namespace sorvex {

class Processes {
public:
    virtual ~Processes() = default;
    // The full path of every running process's program file, in the order the system lists them.
    // A process whose program the current user may not ask for (another user's, the system's) is
    // left out: it cannot run from a folder this user sweeps without this user seeing it.
    virtual std::vector<std::string> runningImages() = 0;
};

}  // namespace sorvex
