#pragma once

#include "services/ads/IAdManagerUi.h"

namespace Tarnwick::Ads {

// The game's own loading widget and generic dialog popup. Without them (headless, early start-up) it
// shows nothing and the dialog counts as closed at once.
class PopupAdManagerUi final : public IAdManagerUi {
public:
    void ShowLoadingWidget() override;
    void HideLoadingWidget() override;
    Runtime::Task<> ShowRewardedVideoErrorDialog() override;
};

}  // namespace Tarnwick::Ads
