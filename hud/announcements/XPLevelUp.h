#pragma once

#include <functional>
#include <utility>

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
    static ScoreBoardSlider& Slider() {
        static ScoreBoardSlider slider;
        return slider;
    }
};

}  // namespace Tarnwick::Spades
