#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hud/announcements/GameThemeColor.h"
#include "runtime/core/Event.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "table/powerups/ButtonIntervalEvent.h"

namespace Runtime {
class GameObject;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// An offer that runs out: a radial fill drains (or fills) over fillDuration seconds, interval events
// fire as it crosses their fractions, it may flash, and when it has run out the button scales away and
// its fallback object, when it has one, scales in in its place. The bidding screen's Hot Hand offer and
// the replay offer use it.
class TimedButton : public Runtime::Component {
public:
    static constexpr float DefaultDuration = 4;

    // Template values.
    Runtime::Ref<Runtime::Image> targetImage;
    Runtime::Ref<Runtime::Image> boostImage;
    Runtime::Ref<Runtime::GameObject> rvIcon;
    Runtime::Ref<Runtime::Text> _buttonText;
    bool countDown = true;
    float scaleInSpeed = 0.3f;
    float scaleOutSpeed = 0.3f;
    bool enableTransitions = true;
    GameThemeColor greenColor;
    GameThemeColor redColor;
    float flashingSpeed = 0.2f;
    float scaleSpeed = 0.2f;
    Runtime::Event<> onStart;
    Runtime::Event<> onFinish;
    std::vector<ButtonIntervalEvent> intervalEvents;
    float fillAmount = 0;
    float prevFillAmount = 0;
    int nextEventIndex = 0;
    Runtime::Ref<Runtime::GameObject> _callbackButton;
    Runtime::Tween flashingTween;
    float fillDuration = DefaultDuration;
    // When set, the fill runs only while this statistic is above 0; otherwise it waits, full, for a tap.
    std::string BoostUsedStatistic;
    float _rightOffset = 0;
    // Raised when the fallback object is brought in (at the start of its scale-in).
    std::shared_ptr<Runtime::Event<>> onCallbackButtonInvoked;

    // Shows or hides the rewarded-video badge, sets the duration, prepares the fill and starts it (after
    // the scale-in when transitions are on).
    void SetupTimedButton(bool isRvIconActive, float targetDuration);
    void SetCallbackObject(Runtime::GameObject* callbackButton, std::shared_ptr<Runtime::Event<>> invoked);

    void StartFlashing();
    bool IsFlashing() const { return flashingTween.IsActive(); }
    Runtime::Tween TransitionIn();
    void TransitionOut();
    void TransitionCallbackButtonIn();

    bool IsFilling() const { return _filling; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void KillTween();
    void Reset();
    void StartFill();
    bool StatisticGateHolds() const;

    bool _filling = false;
    bool _firstStep = false;
    Runtime::Tween _scaleTween;
};

}  // namespace Tarnwick::Spades
