#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/time/DateTime.h"
#include "ui/tabs/panels/TabPanel.h"
#include "ui/themes/ThemeSystemSO.h"

namespace Runtime {
class Button;
class Dropdown;
class InputField;
}  // namespace Runtime

namespace Tarnwick::Spades::DebugConsole {

// The page that carries the override widgets below and the back-end switch.
class DebugConsoleOverridesTab : public TabPanel {
public:
    void Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popupBase) override;
    const std::shared_ptr<IGameSystemsContainer>& GameSystemsContainer() const { return _gameSystems; }

private:
    std::shared_ptr<IGameSystemsContainer> _gameSystems;
};

// The custom deck the next new game deals from: "No Custom Deck" or a custom-deck row of the game data.
// Filled again (showing "No Custom Deck") whenever it is enabled; a deck already chosen stays chosen.
class DebugCustomDeckOverrideDropdown : public Runtime::Component {
public:
    std::string noCustomDeck = "No Custom Deck";

protected:
    void OnEnable() override;

private:
    void OnChosen(int index);
    Runtime::Ref<Runtime::Dropdown> _dropdown;
};

// Shows the recorded date of the first launch and records the typed one in its place.
class DebugFirstLaunchDateOverrideButton : public Runtime::Component {
public:
    Runtime::Ref<Runtime::InputField> _dateInput;

    void OverrideDate();

    // A short date in the selected language's order ("12/28/2026" in English, "28/12/2026" in French).
    static std::string ShortDate(Runtime::DateTime date, std::string_view languageCode);
    // A short date in that order with an optional time of day after it ("H:mm" or "H:mm:ss"); none when
    // the text is no such date, or a date that does not exist.
    static std::optional<Runtime::DateTime> ParseDateTime(std::string_view text, std::string_view languageCode);

protected:
    void Awake() override;

private:
    void ShowStoredDate();
    Runtime::Ref<Runtime::Button> _button;
};

// The language: one option per available locale code.
class DebugLocalizationOverrideDropdown : public Runtime::Component {
protected:
    void OnEnable() override;

private:
    void OnChosen(int index);
    Runtime::Ref<Runtime::Dropdown> _dropdown;
};

// The order of the player's hand: "standard" or "inverted".
class DebugPlayerCardSortStyleDropdown : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Dropdown> _dropdown;

protected:
    void Awake() override;

private:
    void OnChosen(int index);
};

// The visual theme, by the current database's theme names.
class DebugThemeDropdown : public Runtime::Component {
public:
    ThemeSystem::ThemeSystemPtr themeSystem;
    Runtime::Ref<Runtime::Dropdown> dropdown;

    // The index of the first option reading `themeName`; -1 when none does.
    int GetThemeIndexByName(std::string_view themeName) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Tarnwick::Spades::DebugConsole
