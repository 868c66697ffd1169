/*
 * Runs a timed offer whose multiplier changes as the fill crosses configured segments. Awake turns
 * the configuration into interval events; Start then reads the duration, prepares the fill and
 * shows the first multiplier. The fill begins when the scale in completes, or at once without
 * transitions. From there Update steps it, and the events crossed set the controller's multiplier
 * or start its flashing. Once the fill has run out, onFinish is raised and, with transitions on,
 * the offer scales away and the fallback comes in. Segments have to be applied before the fill is
 * prepared, because preparing sorts their events.
 */
#include "table/powerups/TimedMultiplierButton.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/core/Time.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Image.h"
#include "table/powerups/TimedButtonController.h"
#include "table/powerups/TimedFill.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

namespace {

// A missing or null key gives an empty list with `present` false and no error, while a value of
// the wrong kind throws. An empty array counts as present.
std::vector<float> ReadNumbers(const Runtime::OrderedJson& document, const char* key, bool& present) {
    std::vector<float> numbers;
    present = false;
    auto found = document.find(key);
    if (found == document.end() || found->is_null()) return numbers;
    const std::string name = std::string("SegmentsConfig: \"") + key + "\"";
    if (!found->is_array()) throw std::invalid_argument(name + " is not an array");
    for (const auto& item : *found) {
        if (!item.is_number()) throw std::invalid_argument(name + " holds a value that is not a number");
        numbers.push_back(item.get<float>());
    }
    present = true;
    return numbers;
}

}  // namespace

// --- SegmentsConfig ---

bool TimedMultiplierButton::SegmentsConfig::IsValid() const {
    return hasFillPercents && hasMultipliers && FillPercents.size() == Multipliers.size();
}

std::vector<std::pair<float, float>> TimedMultiplierButton::SegmentsConfig::PercentMultiplierPairs() const {
    std::vector<std::pair<float, float>> pairs;
    // Stopping at the shorter list keeps a configuration that was not checked with IsValid from
    // being read past its end: 4 fractions and 3 multipliers give 3 pairs.
    const std::size_t count = std::min(FillPercents.size(), Multipliers.size());
    pairs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) pairs.emplace_back(FillPercents[i], Multipliers[i]);
    return pairs;
}

const TimedMultiplierButton::SegmentsConfig& TimedMultiplierButton::SegmentsConfig::Default() {
    // Counting down over 5 seconds, each of these segments lasts 1.25 seconds: 3x from the start,
    // 2x from 0.75, 1.5x from 0.5 and 1x from 0.25 until the fill is empty.
    static const SegmentsConfig config{.FillPercents = {1, 0.75f, 0.5f, 0.25f},
                                       .Multipliers = {3, 2, 1.5f, 1},
                                       .FlashingFillPercent = 0.5f,
                                       .hasFillPercents = true,
                                       .hasMultipliers = true};
    return config;
}

TimedMultiplierButton::SegmentsConfig TimedMultiplierButton::SegmentsConfig::Parse(const std::string& json) {
    const Runtime::OrderedJson document = Runtime::JsonSerializer::Parse(json, "pointDoubler.multiplier.segments");
    if (!document.is_object()) throw std::invalid_argument("SegmentsConfig: the text is not a JSON object");
    SegmentsConfig config;
    config.FillPercents = ReadNumbers(document, "FillPercents", config.hasFillPercents);
    config.Multipliers = ReadNumbers(document, "Multipliers", config.hasMultipliers);
    auto flashing = document.find("FlashingFillPercent");
    if (flashing != document.end() && !flashing->is_null()) {
        if (!flashing->is_number())
            throw std::invalid_argument("SegmentsConfig: \"FlashingFillPercent\" is not a number");
        config.FlashingFillPercent = flashing->get<float>();
    }
    return config;
}

TimedMultiplierButton::SegmentsConfig TimedMultiplierButton::SegmentsConfig::FromText(const std::string& remoteText,
                                                                                        IDebug* debug) {
    try {
        SegmentsConfig config = Parse(remoteText);
        // Thrown inside the try so that lists of unequal length take the same way out as
        // unreadable text: one logged exception, then Default.
        if (!config.IsValid()) throw std::runtime_error("Received SegmentsConfig is invalid: " + remoteText);
        return config;
    } catch (const std::exception& error) {
        if (debug) debug->LogException(error);
        return Default();
    }
}

TimedMultiplierButton::SegmentsConfig TimedMultiplierButton::SegmentsConfig::GetConfig() {
    // An empty object parses but has neither array, so it fails IsValid. Without a ready remote
    // configuration the result is therefore Default, with the exception logged when there is a
    // debug service.
    std::string text = "{}";
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    if (remote && remote->IsReady()) text = remote->GetVariable<std::string>(SegmentsKey, text);
    auto debug = GameSystems::TryGet<IDebug>();
    return FromText(text, debug.get());
}

// --- The button ---

void TimedMultiplierButton::ApplySegments(const SegmentsConfig& config) {
    intervalEvents.clear();
    // Kept in the configuration's order, while intervalEvents is sorted later by Prepare;
    // MultiplierAt must not assume that these pairs are sorted.
    _segments = config.PercentMultiplierPairs();
    Runtime::Ref<TimedMultiplierButton> self(this);
    for (const auto& [fraction, multiplier] : _segments) {
        const float value = multiplier;
        intervalEvents.emplace_back(fraction, [self, value] {
            // The starting segment is already shown from the preparation: no second pop of the same label.
            if (self && self->timedButtonController && self->timedButtonController->CurrentMultiplier() != value)
                self->timedButtonController->SetCurrentMultiplier(value);
        });
    }
    // A configuration without the field keeps its 0, so no flashing event is added. The event goes
    // in after the segments, so at a shared fraction such as 0.5 the new multiplier is set before
    // the flashing starts.
    if (config.FlashingFillPercent > 0 && config.FlashingFillPercent < 1)
        intervalEvents.emplace_back(config.FlashingFillPercent, [self] {
            if (self && self->timedButtonController) self->timedButtonController->StartFlashing();
        });
}

void TimedMultiplierButton::Awake() {
    ApplySegments(SegmentsConfig::GetConfig());
    // Hidden here so that the scale in from Start grows from nothing.
    if (enableTransitions) GetTransform().SetLocalScale({0, 0, 0});
}

Runtime::Task<> TimedMultiplierButton::Start() {
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    // When the remote configuration is not ready, fillDuration keeps the value already on the
    // component.
    if (remote && remote->IsReady()) fillDuration = remote->GetVariable<float>(DurationKey, DefaultDuration);
    TimedFill::Prepare(countDown, fillAmount, prevFillAmount, nextEventIndex, intervalEvents);
    if (targetImage) targetImage->SetFillAmount(fillAmount);
    // The offer is there to be tapped from the moment it scales in, before the fill's first step: it shows
    // (and offers) its starting segment from now on, never a multiplier of nothing.
    if (const float first = MultiplierAt(fillAmount); first > 0 && timedButtonController)
        timedButtonController->SetCurrentMultiplier(first, false);
    _prepared = true;
    if (enableTransitions) {
        // The fill waits for the scale in to complete, so the offer loses none of its time while
        // it is still growing.
        TransitionIn().OnComplete([this] { StartFill(); });
    } else {
        StartFill();
    }
    return {};
}

float TimedMultiplierButton::MultiplierAt(float fill) const {
    // Counting down, a segment has begun once the fill is at or below its fraction; counting up, at or above.
    float found = 0;
    float bestFraction = 0;
    bool any = false;
    // Looks through all segments for the one begun last. With the default segments, counting down
    // at 0.6, those at 1 and 0.75 have begun; 0.75 is the lower, so the result is 2.
    for (const auto& [fraction, multiplier] : _segments) {
        const bool begun = countDown ? fill <= fraction : fill >= fraction;
        if (!begun) continue;
        const bool later = !any || (countDown ? fraction < bestFraction : fraction > bestFraction);
        if (later) {
            any = true;
            bestFraction = fraction;
            found = multiplier;
        }
    }
    return found;
}

void TimedMultiplierButton::StartFill() {
    _filling = true;
    _firstStep = true;
}

void TimedMultiplierButton::Update() {
    if (!_filling) return;
    // onStart is raised on the first Update after StartFill, before the fill has moved.
    if (_firstStep) {
        _firstStep = false;
        onStart.Invoke();
    }
    // Checked before the step, so the frame that empties the fill still draws it empty and raises
    // its last events. If a step takes 0.01 to -0.01, the image shows 0 and onFinish follows on
    // the next Update.
    if (TimedFill::HasRunOut(countDown, fillAmount)) {
        // Cleared before onFinish, so handlers see IsFilling as false and later Updates do not
        // raise it again.
        _filling = false;
        onFinish.Invoke();
        if (enableTransitions) TransitionOut();
        return;
    }
    TimedFill::Step(countDown, Runtime::Time::Current().DeltaTime(), fillDuration, targetImage.Get(), fillAmount,
                    prevFillAmount, nextEventIndex, intervalEvents);
}

// Stops the fill where it stands, without onFinish or the fallback. Only Start leads to StartFill,
// so enabling the component does not by itself resume the fill.
void TimedMultiplierButton::OnDisable() { _filling = false; }

Runtime::Tween TimedMultiplierButton::TransitionIn() { return TimedFill::ScaleIn(GetTransform(), _scaleTween, scaleInSpeed); }

void TimedMultiplierButton::TransitionOut() {
    TimedFill::ScaleOut(GetTransform(), _scaleTween, scaleOutSpeed, [this] { TransitionCallbackButtonIn(); });
}

void TimedMultiplierButton::TransitionCallbackButtonIn() {
    // The result is ignored: without a fallback the offer simply stays at scale 0.
    TimedFill::BringInFallback(_callbackButton.Get(), scaleInSpeed);
}

}  // namespace Tarnwick::Spades
