#pragma once

#include <string>
#include <string_view>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

class SwitchToggle;

// The settings screen's switch of the played-cards tracker. The switch on the same object shows the
// stored choice (its default from the remote "settingsPopup.previouslyPlayedCards.toggleDefault" until the
// player has chosen) and stores each change straight into the key-value store, posting "PrefsToggled".
class PreviouslyPlayedCardsToggle : public Runtime::Component {
public:
    static constexpr std::string_view DefaultVariable = "settingsPopup.previouslyPlayedCards.toggleDefault";
    static constexpr std::string_view PrefsToggledNotification = "PrefsToggled";
    static constexpr std::string_view DefaultPrefsKey = "PreviouslyPlayedCardsEnabled";

    // Template values.
    std::string prefsKey = std::string(DefaultPrefsKey);

    bool CurrentValue() const;
    void SetCurrentValue(bool value);
    void SetToggleState(bool state);
    // Shows the stored choice without firing the switch's events.
    void UpdateToggleState();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Runtime::Ref<SwitchToggle> _toggle;
};

}  // namespace Tarnwick::Spades
