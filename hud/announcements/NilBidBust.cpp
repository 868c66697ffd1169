/*
 * Shows a nil bid at its seat's avatar and then turns it into a bust. Start places the image and
 * gives it the winning sprite, TransitionColorAndChangeImage swaps that for the bust sprite, and
 * the two reposition steps hand the seat or the team to NilBidPlacement.
 */
#include "hud/announcements/NilBidBust.h"

#include "hud/announcements/NilBidPlacement.h"
#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

Runtime::Task<> NilBidBust::Start() {
    // Without markers the placement uses seat 0, whereas the reposition steps pass -1.
    const std::int32_t seat = announcementMarkers ? announcementMarkers->currentPlayer : 0;
    NilBidPlacement::PlaceOnAvatarIcon(seat, nilBidImageRT.Get(), sparkburstRT.Get(), playerIconOffset,
                                       partnerIconOffset);
    if (auto* image = nilBidImage.Get()) image->SetSprite(nilBidWin);
    return {};
}

void NilBidBust::TransitionColorAndChangeImage() {
    Runtime::Image* image = nilBidImage.Get();
    if (!image) return;
    Runtime::Ref<Runtime::Image> handle = image;
    const auto bust = nilBidBust;
    const auto back = originalColor;
    const double duration = crossFadeDuration;
    // The sprite changes once the image has fully reached targetColor, and the colour then returns
    // over the same duration, so the whole change takes twice crossFadeDuration. The callback
    // works on copies and does not read this object.
    Runtime::Tweens::ColorTo(*image, targetColor, duration).OnComplete([handle, bust, back, duration] {
        Runtime::Image* darkened = handle.Get();
        if (!darkened) return;
        darkened->SetSprite(bust);
        Runtime::Tweens::ColorTo(*darkened, back, duration);
    });
}

void NilBidBust::RepositionToCenter() {
    NilBidPlacement::RepositionToCenter(announcementMarkers ? announcementMarkers->currentPlayer : -1,
                                        objectRepositioner.Get());
}

void NilBidBust::RepositionToScoreBoard() {
    NilBidPlacement::RepositionToScoreBoard(announcementMarkers ? announcementMarkers->currentTeam : -1,
                                            objectRepositioner.Get());
}

}  // namespace Tarnwick::Spades
