/*
 * Closes a host descriptor or directory stream when its owner goes away, with -1 meaning that no
 * descriptor is held.
 */
#pragma once
// Owners of the host's descriptors and directory streams the test provider opens.

#include <dirent.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace sorvex::test {

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        // The old descriptor closes when `gone` leaves scope; emptying `other` first means
        // self-assignment keeps the descriptor open.
        UniqueFd gone(std::exchange(fd_, other.release()));
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

}  // namespace sorvex::test
