#pragma once

#include <string>
#include <string_view>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::Spades {

// A plain frame-rate readout: the mean of the frame rates over windows of `updateInterval` seconds,
// shown with two decimals at the end of each window.
class DisplayFPSWidget : public Runtime::Component {
public:
    float updateInterval = 0.5f;
    Runtime::Ref<Runtime::Text> displayText;

    float TimeLeft() const { return timeLeft; }

protected:
    Runtime::Task<> Start() override;
    void Update() override;

private:
    double totalFrameTime = 0;
    int frameCount = 0;
    float timeLeft = 0;
};

// Shows or hides the readout, in debug mode only, and remembers the choice under "DebugFPSDisplaying"
// (1: shown). Flipped by "ToggleFPSCounterDisplay".
class DebugFPSWidgetController : public Runtime::Component {
public:
    static constexpr std::string_view DisplayingKey = "DebugFPSDisplaying";
    static constexpr std::string_view ToggleNotification = "ToggleFPSCounterDisplay";

    Runtime::Ref<DisplayFPSWidget> displayFPSWidget;

    // Whether the stored choice is "shown".
    static bool IsDisplaying();

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void SetShown(bool shown);
    void OnToggle();

    bool observing = false;
};

// The button that toggles both frame-rate overlays; its caption ends with " (On)" or " (Off)" after
// the simple readout's stored state.
class DebugFPSButtonToggle : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Text> buttonText;

    // The button's click: posts "ToggleFPSCounterDisplay", then refreshes the caption.
    void ToggleFPS();
    void RefreshCaption();
    const std::string& DefaultText() const { return defaultText; }

protected:
    Runtime::Task<> Start() override;

private:
    std::string defaultText;
};

}  // namespace Tarnwick::Spades
