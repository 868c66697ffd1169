#pragma once

namespace Tarnwick {

// The result of an operation that either succeeds or fails with an error value.
template <class TError>
struct BoolOperationResult {
    BoolOperationResult(bool isSuccess, TError errorValue) : Error(errorValue), IsSuccess(isSuccess) {}

    static BoolOperationResult Success() { return BoolOperationResult(true, TError{}); }
    static BoolOperationResult Failure(TError error) { return BoolOperationResult(false, error); }

    const TError Error;
    const bool IsSuccess;
};

}  // namespace Tarnwick
