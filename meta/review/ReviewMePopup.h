#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/Task.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::Spades {

// Asks the player what they think of the game; a happy player is offered the store page to rate it,
// an unhappy one a feedback survey. The player's last choice goes on the bus as "ReviewMeResult".
class ReviewMePopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.ReviewMePopup";
    static constexpr std::string_view ResultNotification = "ReviewMeResult";

    enum class State : std::int32_t { Prompt = 0, Happy = 1, Sad = 2 };

    struct StateTextLocIds {
        std::string titleLocId;
        std::string descriptionLocId;
        std::string positiveButtonLocId;
        std::string negativeButtonLocId;
    };

    // --- Template values ---
    Runtime::Ref<Runtime::Text> titleText;
    Runtime::Ref<Runtime::Text> descriptionText;
    Runtime::Ref<Runtime::Text> positiveButtonText;
    Runtime::Ref<Runtime::Text> negativeButtonText;
    StateTextLocIds promptLocIds;
    StateTextLocIds happyLocIds;
    StateTextLocIds sadLocIds;

    // Taken from the themes database when the popup is made.
    std::string androidURL;
    std::string iOSURL;
    std::string surveyURL;

    State CurrentState() const { return currentState; }

    void PositiveButtonPressed();
    void NegativeButtonPressed();

protected:
    void Awake() override;
    void OnEnable() override;
    void ShowImpl() override;

private:
    void SetText();
    void PostEvent(const char* result);
    Runtime::Task<> PushURL();
    static void OpenLink(const std::string& url);

    State currentState = State::Prompt;
    bool _answered = false;
};

}  // namespace Tarnwick::Spades
