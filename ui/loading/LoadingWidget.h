#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/Tween.h"

namespace Runtime {
class AnimationCurve;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick {
class IGameData;
struct GenericDisplayData;
}  // namespace Tarnwick

namespace Tarnwick::Spades {

// The loading indicator: a ring that spins and, in its centre, the four suits popping in and out one
// after the other (spade, diamond, club, heart: black and red alternate). Each suit is drawn from its
// display row's picture; a suit whose row has none (or is missing) is drawn as its glyph, so the widget
// always shows the suit. Disabling it stops both animations where they stand; enabling it again goes on
// with the next pop of the same suit, from the scale the centre was left at.
class LoadingWidget : public Runtime::Component {
public:
    enum class RotationDirection { Clockwise = 0, AntiClockwise = 1 };
    enum class Suit { Spade, Diamond, Club, Heart };

    // One centre icon: its suit, and its display row's asset (null when the row is missing).
    struct CenterIcon {
        Suit suit = Suit::Spade;
        std::shared_ptr<const GenericDisplayData> display;
    };

    // The display rows, in the order they are looked up; `images` holds them in display order.
    static constexpr std::string_view SpadeIconRow = "loadingSpadeIcon";
    static constexpr std::string_view ClubIconRow = "loadingClubIcon";
    static constexpr std::string_view DiamondIconRow = "loadingDiamondIcon";
    static constexpr std::string_view HeartIconRow = "loadingHeartIcon";

    // The glyph a suit falls back to (UTF-8).
    static std::string_view SuitGlyph(Suit suit);

    // --- Template values (set before the widget wakes) ---
    Runtime::Ref<Runtime::Image> rotatingImage;
    std::shared_ptr<const Runtime::AnimationCurve> rotatingCurve;  // none: an even spin
    float rotationSpeed = 180;                                     // degrees a second
    RotationDirection rotationDirection = RotationDirection::Clockwise;
    bool loop = true;
    int numberOfLoops = 1;  // turns when `loop` is off
    Runtime::Ref<Runtime::Image> centerImage;
    // The glyph drawn in the centre for a suit without a picture; a child of the centre, so it pops too.
    Runtime::Ref<Runtime::Text> centerGlyph;
    float scaleInDuration = 1;
    float scaleOutDuration = 1;
    float waitTime = 1;
    Runtime::Ease scaleInEasing = Runtime::Ease::OutBack;
    Runtime::Ease scaleOutEasing = Runtime::Ease::InBack;

    int CurrentIndex() const { return currentIndex; }
    const std::vector<CenterIcon>& Images() const { return images; }
    // The suit the centre shows now.
    Suit CurrentSuit() const;
    bool IsSpinning() const { return _tweenRotation.IsActive(); }
    bool IsPopping() const { return _imageSequence.IsActive(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LookUpIcons();
    void ShowCurrentIcon();
    void Spin();
    void Pop();

    std::shared_ptr<IGameData> gameData;
    int currentIndex = 0;
    std::vector<CenterIcon> images;
    bool _iconsLookedUp = false;
    Runtime::Sequence _imageSequence;
    Runtime::Tween _tweenRotation;
};

}  // namespace Tarnwick::Spades
