#pragma once
// Runs a call when the scope ends, however it ends: an early return or an exception.

#include <utility>

namespace sorvex {

template <typename Call>
class ScopeGuard {
public:
    explicit ScopeGuard(Call call) : call_(std::move(call)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() { call_(); }

private:
    Call call_;
};

}  // namespace sorvex
