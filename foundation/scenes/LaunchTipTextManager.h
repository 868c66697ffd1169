#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/util/Random.h"

namespace Runtime {
class CanvasGroup;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// One launch tip on the launch screen, from the second launch on: the very first launch shows none and
// remembers that it happened. The tips come already localized from whoever builds the screen, so this
// library needs nothing of the localization above it.
class LaunchTipTextManager : public Runtime::Component {
public:
    static constexpr std::string_view HasLaunchedKey = "hasLaunched";
    static constexpr float FadeDelaySeconds = 0.5f;
    static constexpr float FadeSeconds = 0.2f;

    void SetLaunchTips(std::vector<std::string> tips) { _launchLocTips = std::move(tips); }
    void SetTipText(Runtime::Text* text) { _tipText = text; }
    void SetCanvasGroup(Runtime::CanvasGroup* group);
    void SetRandomSeed(std::uint64_t seed) { _random.Seed(seed); }
    // The tip picked at start; empty when none is shown.
    const std::string& ShownTip() const { return _shownTip; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    std::vector<std::string> _launchLocTips;
    Runtime::Ref<Runtime::Text> _tipText;
    Runtime::Ref<Runtime::CanvasGroup> _canvasGroup;
    Runtime::Random _random;
    std::string _shownTip;
};

}  // namespace Tarnwick::Spades
