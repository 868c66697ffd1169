#pragma once

#include <stdexcept>
#include <string>

namespace Runtime {

// Thrown where a cancellation is observed. A task that ends with it counts as cancelled, not faulted,
// and its end is never reported as a failure.
class OperationCanceledError : public std::runtime_error {
public:
    OperationCanceledError() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Runtime

namespace Runtime {

// The failure of a group (WhenAll, WhenAny) one of whose tasks was abandoned: destroyed before it
// ended, so it never will. Unlike a cancellation, this is a failure, and it is reported as one.
class TaskAbandonedError : public std::runtime_error {
public:
    explicit TaskAbandonedError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Runtime
