#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "runtime/core/CancellationToken.h"

namespace Runtime {

// The side of a cancellation that cancels. Destroying a source does not cancel its tokens; they then
// simply never become cancelled.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&&) noexcept;
    CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // Idempotent. Registered callbacks run on this thread, in registration order, before it returns; if
    // some throw, all still run and the first error is rethrown afterwards.
    void Cancel();
    bool IsCancellationRequested() const;
    CancellationToken Token() const;

    // A source that is cancelled when any of the given tokens is (at once if one already is), and can
    // also be cancelled on its own.
    static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);
    static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);

private:
    std::shared_ptr<Detail::CancellationState> _state;
    std::vector<CancellationTokenRegistration> _links;
};

}  // namespace Runtime
