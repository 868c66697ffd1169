#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "foundation/core/ProcessState.h"
#include "hud/announcements/AnnouncementContextSetter.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

// A level gained: the card shows the new level ("newLevel") while the team score boards slide out of
// its way; a tap may end it once it has opened the skip gate.
class XPLevelUp : public Runtime::Component {
public:
    // How the score boards are slid (false: out). The table installs its controller's slide; without
    // one the boards stay.
    using ScoreBoardSlider = std::function<void(bool slideIn)>;
    static void SetScoreBoardSlider(ScoreBoardSlider slider) { Slider() = std::move(slider); }

    Runtime::Ref<AnnouncementContextSetter> contextSetter;
    Runtime::Ref<Runtime::Text> levelText;

    void PostSkippableEvent();

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    // Set by the table's HUD as its scene is built; a scene without that HUD slides nothing.
    struct SliderState {
        static constexpr std::string_view Name = "XPLevelUp.ScoreBoardSlider";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        ScoreBoardSlider slider;
    };
    static ScoreBoardSlider& Slider() { return ProcessState::Of<SliderState>().slider; }
};

}  // namespace Tarnwick::Spades
