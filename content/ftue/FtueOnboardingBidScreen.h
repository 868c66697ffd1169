#pragma once

#include <cstdint>
#include <memory>

#include "content/ftue/FtuePopupBase.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"
#include "ui/pointer/UIPointerController.h"

namespace Runtime {
class Button;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class IUIPointerManager;

// The base of the onboarding round's two bid screens. Instead of asking for a bid it tells the player
// the team's target and closes on its play button; when shown with "onboardingBidTarget" it writes the
// player's share of it, the target less what the team has bid so far, as "onboardingPlayerBidTarget"
// into the same context, which the human seat bids once the screen closes. While shown, the tutorial's hand
// points at the play button, lifted over the dim.
class FtueOnboardingBidScreen : public FtuePopupBase {
public:
    static constexpr std::int32_t MaxBid = 13;

    // --- Template values ---
    Runtime::Ref<Runtime::Button> playButton;
    Runtime::Ref<Runtime::Text> titleText;
    Runtime::Ref<Runtime::Text> playButtonText;
    LocalizedString titleString;
    LocalizedString playString;

    // The player's bid for a team target: kept within the bids a seat can make, so a target the partner
    // has already met (or one beyond a hand) still gives a bid the board accepts.
    static std::int32_t PlayerBidTarget(std::int32_t teamTarget, std::int32_t teamBidSoFar);

    // Closes the screen without waiting for the hide.
    void Play();

    void FillTexts() override;

    // The hand at the play button while the screen is shown, null otherwise.
    UIPointerController* PlayPointer() const { return _pointer.get(); }

    static constexpr int HighlightSortingOrder = 1;
    static constexpr double PointerFadeSeconds = 0.5;

protected:
    void Awake() override;
    void ShowImpl() override;
    void DoDestroy() override;

    // The screen's own texts for the round's team target.
    virtual void FillScreenTexts(std::int32_t roundScore) = 0;
    // The registered onboarding service's target; the shipped default, logged, without one.
    std::int32_t RoundScore() const;

private:
    void PointAtPlayButton();
    void RemovePointer();

    std::shared_ptr<IUIPointerManager> _pointers;
    std::unique_ptr<UIPointerController> _pointer;
    Runtime::Ref<Runtime::GameObject> _lifted;
    bool _liftAddedCanvas = false;
};

}  // namespace Tarnwick::Spades
