#pragma once
// The QQ2008 window probed through a sweep of tens of thousands of files under Wine, as a user's
// click would reach it: a WM_NULL sent every few milliseconds, each waiting for the window's
// answer up to a bound, and the busy panel's bar read beside it. The responsiveness check holds
// the bound a hang breaks; the benchmark reports how long the answers took.

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

struct ProbedSweep {
    std::vector<std::chrono::microseconds> answers;  // each answered probe's wait, in the order sent
    int unanswered = 0;                              // probes the window left unanswered within the bound
    int barMoves = 0;                                // probes after which the bar stood elsewhere
    std::chrono::milliseconds longestStill{};        // the longest stretch the bar did not move
    std::chrono::milliseconds busy{};                // from the busy panel's first sight to its going
    std::string result;                              // the text of the result box
};

// Lays QQ.exe and `folders` x `filesPerFolder` cache files of 4 KiB in `installation` (what else
// lies there stays), registers it as QQ2008's, starts Sorvex.exe, opens the QQ2008 window, presses
// Go and Yes and probes until the busy panel goes, then closes the result box and the window.
// Throws Error when a step cannot be done.
ProbedSweep ProbeLargeSweep(const std::string& installation, int folders, int filesPerFolder,
                            std::chrono::milliseconds bound);

}  // namespace e2e
