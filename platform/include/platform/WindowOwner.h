#pragma once
// The window a message box, dialog or shell action is shown for. The platform knows nothing of
// windows: a window hands in its own address, and the provider finds what stands behind it (the
// Win32 provider the native window, through the lookup the entry point gives it; the test provider
// records it, so tests can tell which window a box belonged to).

namespace sorvex {

class WindowOwner {
public:
    // No window: the box of the application, owned by whichever of its windows is active.
    constexpr WindowOwner() = default;
    constexpr explicit WindowOwner(const void* window) : window_(window) {}

    constexpr const void* window() const { return window_; }
    friend constexpr bool operator==(WindowOwner, WindowOwner) = default;

private:
    const void* window_ = nullptr;
};

}  // namespace sorvex
