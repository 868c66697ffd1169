#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "table/powerups/ButtonIntervalEvent.h"

class IDebug;

namespace Runtime {
class GameObject;
class Image;
}  // namespace Runtime

namespace Tarnwick::Spades {

class TimedButtonController;

// The Point Doubler offer: a radial fill that runs out over "pointDoubler.multiplier.duration" seconds and
// crosses remotely configured segments, each setting the multiplier the controller shows, so the reward
// falls the longer the player waits. It scales in when it starts (once per life of its screen) and away
// when the fill has run out, bringing its fallback object in, when it has one.
//
// A template adds it while its object is being built (so Awake runs after the fields are set), sets
// targetImage (a Filled image), rvIcon, timedButtonController and, optionally, _callbackButton. Awake reads
// the segments into intervalEvents and sets the scale to 0; Start reads the duration and prepares the fill.
class TimedMultiplierButton : public Runtime::Component {
public:
    static constexpr const char* SegmentsKey = "pointDoubler.multiplier.segments";
    static constexpr const char* DurationKey = "pointDoubler.multiplier.duration";
    static constexpr float DefaultDuration = 5;

    // Where the segments begin and what each offers, read from JSON:
    // {"FillPercents": [...], "Multipliers": [...], "FlashingFillPercent": f}.
    struct SegmentsConfig {
        std::vector<float> FillPercents;
        std::vector<float> Multipliers;
        // Flashing starts here; used only strictly between 0 and 1.
        float FlashingFillPercent = 0;
        bool hasFillPercents = false;
        bool hasMultipliers = false;

        // Both arrays present and of equal length.
        bool IsValid() const;
        // (fraction, multiplier), index by index.
        std::vector<std::pair<float, float>> PercentMultiplierPairs() const;

        // FillPercents [1, 0.75, 0.5, 0.25], Multipliers [3, 2, 1.5, 1], FlashingFillPercent 0.5.
        static const SegmentsConfig& Default();
        // Throws Runtime::JsonError for text that does not read and std::invalid_argument for a field of
        // the wrong kind.
        static SegmentsConfig Parse(const std::string& json);
        // The segments in force: the remote text parsed, or Default with one exception logged through
        // `debug` (when given) when it does not read or is not valid.
        static SegmentsConfig FromText(const std::string& remoteText, IDebug* debug);
        // FromText of remote "pointDoubler.multiplier.segments" (default "{}").
        static SegmentsConfig GetConfig();
    };

    // Template values.
    Runtime::Ref<Runtime::Image> targetImage;
    Runtime::Ref<Runtime::GameObject> rvIcon;
    float fillDuration = DefaultDuration;
    bool countDown = true;
    float scaleInSpeed = 0.3f;
    float scaleOutSpeed = 0.3f;
    bool enableTransitions = true;
    Runtime::Ref<TimedButtonController> timedButtonController;
    Runtime::Event<> onStart;
    Runtime::Event<> onFinish;
    // Built from the segments when the component awakes.
    std::vector<ButtonIntervalEvent> intervalEvents;
    float fillAmount = 0;
    float prevFillAmount = 0;
    int nextEventIndex = 0;
    Runtime::Ref<Runtime::GameObject> _callbackButton;

    // Scales the button from its current scale to 1 (ease OutBack) over scaleInSpeed.
    Runtime::Tween TransitionIn();
    // Scales it to 0 (ease InBack) over scaleOutSpeed, then brings the fallback object in.
    void TransitionOut();
    // Activates the fallback object at scale 0 and scales it to 1 (nothing without one).
    void TransitionCallbackButtonIn();

    // Replaces the interval events with those of `config` (a multiplier event per segment, and the
    // flashing event); Awake does it with GetConfig().
    void ApplySegments(const SegmentsConfig& config);

    // The fill routine is running.
    bool IsFilling() const { return _filling; }
    // The fill has been prepared (the screen's offer is under way, or over).
    bool IsPrepared() const { return _prepared; }

    // The multiplier of the segment the fill is in at `fill`: the segment begun last on the fill's way
    // there. 0 when the fill has not reached any segment yet.
    float MultiplierAt(float fill) const;

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void StartFill();

    bool _filling = false;
    bool _firstStep = false;
    bool _prepared = false;
    std::vector<std::pair<float, float>> _segments;
    Runtime::Tween _scaleTween;
};

}  // namespace Tarnwick::Spades
