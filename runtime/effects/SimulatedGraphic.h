#pragma once

#include <string>
#include <string_view>

#include "runtime/core/Subscription.h"
#include "runtime/ui/Graphic.h"

namespace Runtime {

// A graphic that moves by itself (particles, lightning): stepped every frame after the updates, in
// scaled time unless told otherwise, and steppable by hand for tests and tools. It does not catch taps.
class SimulatedGraphic : public Graphic {
public:
    bool UseUnscaledTime() const { return _unscaledTime; }
    void SetUseUnscaledTime(bool value) { _unscaledTime = value; }

    // One step of `deltaTime` seconds now; a negative or non-finite step is refused with a logged error.
    void Simulate(float deltaTime);

    bool RaycastLocal(Vector2 /*localPoint*/) const override { return false; }

    // A number for messages, without trailing zeros.
    static std::string Number(float value);

protected:
    // "particle system", "lightning bolt": how refusals name what this is.
    explicit SimulatedGraphic(std::string_view kindForMessages) : _kind(kindForMessages) {}

    virtual void Step(float dt) = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Refuses a value with a logged error naming the object; true when it is accepted.
    bool Check(bool ok, std::string_view what, std::string_view value) const;
private:
    std::string_view _kind;
    bool _unscaledTime = false;
    Subscription _step;
};

}  // namespace Runtime
