#pragma once

#include <memory>
#include <string_view>

#include "runtime/core/Event.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Ref.h"
#include "ui/markers/RectRef.h"
#include "ui/popups/PopupBase.h"

namespace Tarnwick {
class IStatistics;
}

namespace Tarnwick::Spades {

class TabSystem;
class XPTrayController;

// The player's profile: the experience tray over tabs of the account page, the statistics and the
// trophies. The daily deal opens it on a tab of its choice ("showDefaultTab").
class PlayerProfilePopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.PlayerProfilePopup";
    static constexpr std::string_view DefaultTabKey = "showDefaultTab";
    static constexpr std::string_view XPTrayVariable = "playerProfile.xpTray.active";

    // Template values.
    Runtime::Event<> onShow;
    Runtime::Event<> onClose;
    Runtime::Ref<XPTrayController> _xpTrayController;
    // The tabs' area, which makes room for the tray while it shows.
    RectRef content;
    float xpTrayMarginTop = -50;
    float xpTrayMarginBottom = -100;
    Runtime::Ref<TabSystem> tabSystem;

    void InitBar();
    void ClosePopup();
    Runtime::Task<> Close() override;

protected:
    void ShowImpl() override;

private:
    std::shared_ptr<IStatistics> _statistics;
};

}  // namespace Tarnwick::Spades
