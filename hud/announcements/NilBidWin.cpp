/*
 * Puts the stamp on the seat's icon in Start and offers the flash and the two moves as separate
 * steps, passing the seat or team from announcementMarkers to NilBidPlacement. The seat must be
 * set before Start, which reads it once for the placement.
 */
#include "hud/announcements/NilBidWin.h"

#include "hud/announcements/NilBidPlacement.h"
#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

Runtime::Task<> NilBidWin::Start() {
    // Without markers the stamp goes to seat 0, whereas the two moves pass -1 and so do nothing.
    const std::int32_t seat = announcementMarkers ? announcementMarkers->currentPlayer : 0;
    NilBidPlacement::PlaceOnAvatarIcon(seat, nilBidImageRT.Get(), nullptr, playerIconOffset, partnerIconOffset);
    return {};
}

void NilBidWin::FlashWhite() {
    Runtime::Image* overlay = nilBidImageWhiteOverlay.Get();
    if (!overlay) return;
    Runtime::Ref<Runtime::Image> handle = overlay;
    const double duration = crossFadeDuration;
    // The callback looks the overlay up again, since it may be gone after the first fade. At 0.4 s
    // each way the flash lasts 0.8 s.
    Runtime::Tweens::Fade(*overlay, 1, duration).OnComplete([handle, duration] {
        if (Runtime::Image* lit = handle.Get()) Runtime::Tweens::Fade(*lit, 0, duration);
    });
}

void NilBidWin::RepositionToCenter() {
    NilBidPlacement::RepositionToCenter(announcementMarkers ? announcementMarkers->currentPlayer : -1,
                                        objectRepositioner.Get());
}

void NilBidWin::RepositionToScoreBoard() {
    NilBidPlacement::RepositionToScoreBoard(announcementMarkers ? announcementMarkers->currentTeam : -1,
                                            objectRepositioner.Get());
}

}  // namespace Tarnwick::Spades
