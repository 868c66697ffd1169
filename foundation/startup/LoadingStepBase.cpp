#include "foundation/startup/LoadingStepBase.h"

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "foundation/startup/LoadingService.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Diagnostics.h"
#include "runtime/core/OperationCanceledError.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/util/Demangle.h"

namespace Tarnwick::LoadingSequence {

std::string LoadingStepTypeName(const std::type_info& type) {
    const std::string full = Runtime::DemangledName(type);

    // The unqualified name starts after the last "::" outside template arguments and parameter lists
    // (a class local to a function demangles as "Scope::Function()::Class").
    int depth = 0;
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<' || c == '(' || c == '[') {
            ++depth;
        } else if (c == '>' || c == ')' || c == ']') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            nameStart = i + 2;
            ++i;
        }
    }
    const std::string_view name = std::string_view(full).substr(nameStart);

    const std::size_t open = name.find('<');
    if (open == std::string_view::npos) return std::string(name);

    std::size_t arguments = 1;
    depth = 0;
    for (std::size_t i = open + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(' || c == '[') {
            ++depth;
        } else if (c == '>' || c == ')' || c == ']') {
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0) {
            ++arguments;
        }
    }
    std::string result(name.substr(0, open));
    result += '`';
    result += std::to_string(arguments);
    return result;
}

std::string LoadingStepBase::Name() const { return LoadingStepTypeName(typeid(*this)); }

Runtime::Task<> LoadingStepBase::Run(Runtime::CancellationToken cancellationToken) {
    cancellationToken.ThrowIfCancellationRequested();
    if (auto handler = LoadingService::CallbackHandler()) handler->OnStepStarted(*this, false);

    switch (const StepRunningMode mode = RunningMode()) {
        case StepRunningMode::ThreadPool:
            co_await Runtime::SwitchToThreadPool();
            break;
        case StepRunningMode::MainThread:
            co_await Runtime::SwitchToMainThread();
            break;
        default:
            throw std::out_of_range("Loading step " + Name() + " has an unknown running mode " +
                                    std::to_string(static_cast<int>(mode)));
    }

    std::exception_ptr cancellation;
    std::exception_ptr failure;
    try {
        cancellationToken.ThrowIfCancellationRequested();
        co_await RunInternal(cancellationToken);
        cancellationToken.ThrowIfCancellationRequested();
    } catch (const Runtime::OperationCanceledError&) {
        cancellation = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }

    // Whatever the body did, the caller goes on on the main thread: the next step is started from
    // there, and writes a worker made (the service container being installed) are ordered before it.
    co_await Runtime::SwitchToMainThread();

    if (failure) {
        // A broken step must not take the whole start-up down with it.
        Runtime::PlatformLog::Error("Encountered exception while executing loading step " + Name());
        Runtime::PlatformLog::Error(Runtime::Diagnostics::DescribeException(failure));
    }
    if (cancellation) std::rethrow_exception(cancellation);

    if (auto handler = LoadingService::CallbackHandler()) handler->OnStepCompleted(*this, false);
}

}  // namespace Tarnwick::LoadingSequence
