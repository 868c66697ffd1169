#include "content/ftue/FtueOnboardingBidScreen.h"

#include <algorithm>
#include <exception>
#include <string>

#include "content/IFtueService.h"
#include "content/ftue/FtueService.h"
#include "foundation/core/GameSystems.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"

namespace Tarnwick::Spades {

std::int32_t FtueOnboardingBidScreen::PlayerBidTarget(std::int32_t teamTarget, std::int32_t teamBidSoFar) {
    return std::clamp(teamTarget - teamBidSoFar, 0, MaxBid);
}

void FtueOnboardingBidScreen::Awake() {
    FtuePopupBase::Awake();
    if (auto* button = playButton.Get()) button->OnClick().Subscribe(*this, [this] { Play(); });
}

void FtueOnboardingBidScreen::FillTexts() {
    Write(titleText, titleString);
    Write(playButtonText, playString);
    FillScreenTexts(RoundScore());
}

void FtueOnboardingBidScreen::ShowImpl() {
    FtuePopupBase::ShowImpl();
    const ContextPtr context = CurrentContext();
    if (!context) return;
    std::int32_t target = 0;
    try {
        if (!context->TryGetAs(FtueService::onboardingBidTargetKey, target)) return;
    } catch (const std::exception& error) {
        Runtime::PlatformLog::Error("FtueOnboardingBidScreen '" + GetGameObject().Name() +
                                    "': the bid target in its context is unreadable (" + error.what() +
                                    "); no player bid is written");
        return;
    }
    const std::int32_t teamBids = IUIHelper::Instance()->playerTeamData().bids;
    context->Set(FtueService::onboardingPlayerBidTargetKey, PlayerBidTarget(target, teamBids));
}

void FtueOnboardingBidScreen::Play() {
    if (IsDestroyed() || IsClosing()) return;
    CloseAsVoid();
}

std::int32_t FtueOnboardingBidScreen::RoundScore() const {
    if (auto service = GameSystems::TryGet<IFtueService>()) return service->GetOnboardingRoundScore();
    Runtime::PlatformLog::Error("FtueOnboardingBidScreen '" + GetGameObject().Name() +
                                "': no onboarding service is registered; the texts show the default target " +
                                std::to_string(FtueService::DefaultOnboardingRoundScore));
    return FtueService::DefaultOnboardingRoundScore;
}

}  // namespace Tarnwick::Spades
