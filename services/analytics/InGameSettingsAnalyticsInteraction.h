#pragma once

#include <optional>
#include <string>

#include "foundation/core/Context.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

// On a settings control (a button, a toggle, a SwitchToggle or a SwitchTextToggle; each one present
// is wired): every use posts "InGameSettingsInteraction" with the current game facts, the setting's
// name and, for the two-state controls, "on" or "off". Main thread only.
class InGameSettingsAnalyticsInteraction : public Runtime::Component {
public:
    enum class SettingNames {
        undefined = 0, gameScore = 1, sound = 2, notification = 3, restartGame = 4, howToBid = 5, howToWin = 6,
        basicsOverview = 7, howScoringWorks = 8, help = 9, privacy = 10, termsOfService = 11, emoji = 12,
        music = 13, language = 14, mercyRule = 15, bidSuggestion = 16, cardSorting = 17, previousCard = 18,
        blindNilRule = 19, cardDragging = 20, autoPlay = 21,
    };

    static constexpr const char* toggleOnResult = "on";
    static constexpr const char* toggleOffResult = "off";

    explicit InGameSettingsAnalyticsInteraction(SettingNames name = SettingNames::undefined) : settingName(name) {}

    void PushNotification();
    // Posts "result" even when it is empty.
    void PushNotification(const std::string& result);
    // For code without such a component; "result" only when neither none nor empty.
    static void PostNotification(const void* sender, SettingNames settingName, const std::optional<std::string>& result);

    SettingNames settingName;

protected:
    Runtime::Task<> Start() override;

private:
    void Post(const std::optional<std::string>& result);

    ContextPtr interactionContext = MakeContext();
};

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::InGameSettingsAnalyticsInteraction::SettingNames,
                   "Tarnwick.Spades.InGameSettingsAnalyticsInteraction.SettingNames", undefined, gameScore, sound,
                   notification, restartGame, howToBid, howToWin, basicsOverview, howScoringWorks, help, privacy,
                   termsOfService, emoji, music, language, mercyRule, bidSuggestion, cardSorting, previousCard,
                   blindNilRule, cardDragging, autoPlay)
