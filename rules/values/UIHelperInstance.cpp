#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "foundation/core/ProcessState.h"
#include "table/IUIHelper.h"

namespace Tarnwick::Spades {

namespace {

// The model is made once at launch and kept across scene loads with its object, which takes itself out
// of the slot when it goes.
struct UIHelperState {
    static constexpr std::string_view Name = "IUIHelper";
    static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
    std::mutex mutex;
    std::shared_ptr<IUIHelper> instance;
    void Reset() {
        std::lock_guard lock(mutex);
        instance.reset();
    }
};

UIHelperState& State() { return Tarnwick::ProcessState::Of<UIHelperState>(); }

}  // namespace

std::shared_ptr<IUIHelper> IUIHelper::Instance() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.instance) state.instance = std::make_shared<NoTableUIHelper>();
    return state.instance;
}

void IUIHelper::SetInstance(std::shared_ptr<IUIHelper> instance) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.instance = std::move(instance);
}

}  // namespace Tarnwick::Spades
