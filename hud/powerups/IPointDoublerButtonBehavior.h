#pragma once

namespace Tarnwick::Spades {

// Where the Point Doubler button takes the multiplier it offers: a fixed ×2 for the boost version, the
// countdown's current segment for the multiplier version.
class IPointDoublerButtonBehavior {
public:
    virtual ~IPointDoublerButtonBehavior() = default;

    virtual float GetMultiplierValue() = 0;
};

}  // namespace Tarnwick::Spades
