#pragma once

#include <string>
#include <string_view>

#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Button;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The total scores as a popup: the round, both totals over the target and the target as a footer.
class TotalScoreInfoPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.TotalScoreInfoPopup";

    // Template values.
    Runtime::Ref<Runtime::Text> headerText;
    Runtime::Ref<Runtime::Text> playerScoreText;
    Runtime::Ref<Runtime::Text> opponentScoreText;
    Runtime::Ref<Runtime::Text> footerText;
    Runtime::Ref<Runtime::Button> closeButton;
    // Localization keys, one argument each: the round, and the target.
    std::string headerTextString = "TotalScoreInfo.Header";
    std::string footerTextString = "TotalScoreInfoPopup.Footer";

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    void ApplyTexts();
};

}  // namespace Tarnwick::Spades
