#pragma once

#include <functional>
#include <string>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "services/ads/StandInMediationSdk.h"

namespace Runtime {
class Button;
class Text;
}  // namespace Runtime

namespace Tarnwick::Ads {

// The advert "creative" of this build: a full-screen panel over everything, plainly marked as a
// placeholder, with a countdown. Its close button appears once the duration has run (the advert was
// watched); "Skip" closes it at any time (a rewarded video then earns nothing). Builds its own canvas.
class PlaceholderAdScreen final : public Runtime::Component, public IPlaceholderAdScreen {
public:
    static constexpr int SortingOrder = 32000;

    void Present(const std::string& format, float durationSeconds, std::function<void(bool)> closed) override;
    bool IsShowing() const { return static_cast<bool>(_closed); }
    float RemainingSeconds() const { return _remaining; }
    // What the buttons do.
    void Close();
    void Skip();

    Runtime::Button* CloseButton() const { return _closeButton.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void Finish(bool watchedToEnd);

    Runtime::Ref<Runtime::GameObject> _panel;
    Runtime::Ref<Runtime::Text> _title;
    Runtime::Ref<Runtime::Text> _countdown;
    Runtime::Ref<Runtime::Button> _closeButton;
    std::function<void(bool)> _closed;
    float _remaining = 0.0f;
};

}  // namespace Tarnwick::Ads
