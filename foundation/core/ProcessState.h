#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Tarnwick {

// Whether a piece of process-wide state outlives the scene it was made in.
enum class StateLifetime {
    Scene,    // back to its default each time a scene loads
    Process,  // kept by a scene load; back to its default in a fresh test world
    // Kept by both resets: its owner installs and removes it itself (the service container, set by
    // the composition root or a test world), or it mirrors something that cannot be undone inside
    // the process (a library initialised once, identities compared by address, a sink put into the
    // platform's console).
    Program,
};

// The one home of the game's mutable process-wide state. Each owner keeps its state in one struct of
// its own that names itself and says once whether it survives a scene reload:
//
//     struct State {
//         static constexpr std::string_view Name = "SessionManager";
//         static constexpr StateLifetime Lifetime = StateLifetime::Process;
//         bool isFirstSessionToday = false;
//     };
//     State& state = ProcessState::Of<State>();
//
// The struct is made on first use and registered then; Entries() is the table of every registered
// piece and its lifetime. The scene loader calls ResetForScene, a test calls ResetForTests. A state
// goes back to a value-initialised struct, or runs its own `Reset()` when it has one (for members
// that cannot be assigned, such as a mutex). Main thread only, except Of, which may be first called
// from any thread.
class ProcessState {
public:
    struct Entry {
        std::string name;
        StateLifetime lifetime;
    };

    template <class State>
    static State& Of() {
        static State& state = Make<State>();
        return state;
    }

    // Every scene-lived piece back to its default; the process-lived ones are kept.
    static void ResetForScene();
    // Every scene- and process-lived piece back to its default, as in a fresh process; program-lived
    // pieces are kept. For a launch run again inside the process (leaving a sample scene).
    static void ResetForRelaunch();
    // The same, at the start of a test.
    static void ResetForTests() { ResetForRelaunch(); }

    static std::vector<Entry> Entries();

private:
    static void Register(std::string_view name, StateLifetime lifetime, std::function<void()> reset);

    template <class State>
    static void Reset(State& state) {
        if constexpr (requires { state.Reset(); }) {
            state.Reset();
        } else {
            state = State{};
        }
    }

    template <class State>
    static State& Make() {
        static State state{};
        if constexpr (State::Lifetime == StateLifetime::Program)
            Register(State::Name, State::Lifetime, nullptr);
        else
            Register(State::Name, State::Lifetime, [] { Reset(state); });
        return state;
    }
};

}  // namespace Tarnwick
