/*
 * Holds one mutex-guarded list of state pieces, each with its lifetime and reset function. Both
 * resets walk a copy of that list in registration order and pick pieces by lifetime.
 */
#include "foundation/core/ProcessState.h"

#include <mutex>
#include <utility>

namespace Tarnwick {

namespace {

struct Registered {
    ProcessState::Entry entry;
    std::function<void()> reset;
};

struct Registry {
    std::mutex mutex;
    std::vector<Registered> pieces;
};

Registry& TheRegistry() {
    // Built on the first call, so a piece registered during static initialisation finds it ready.
    static Registry registry;
    return registry;
}

// A copy, so that a reset may make another piece (and register it) without the lock held.
std::vector<Registered> Snapshot() {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.pieces;
}

}  // namespace

void ProcessState::Register(std::string_view name, StateLifetime lifetime, std::function<void()> reset) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.pieces.push_back({Entry{std::string(name), lifetime}, std::move(reset)});
}

void ProcessState::ResetForScene() {
    for (const auto& piece : Snapshot())
        if (piece.entry.lifetime == StateLifetime::Scene) piece.reset();
}

void ProcessState::ResetForRelaunch() {
    // Program pieces are registered with a null reset, and calling an empty std::function throws,
    // so this test must come before the call.
    for (const auto& piece : Snapshot())
        if (piece.entry.lifetime != StateLifetime::Program) piece.reset();
}

std::vector<ProcessState::Entry> ProcessState::Entries() {
    std::vector<Entry> entries;
    for (const auto& piece : Snapshot()) entries.push_back(piece.entry);
    return entries;
}

}  // namespace Tarnwick
