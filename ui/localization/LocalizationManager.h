#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/IDebug.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/Locale.h"
#include "ui/localization/LocalizationFormat.h"
#include "ui/localization/LocalizedString.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::Spades {

class LocalizationSettings;

// The game's one entry point to its texts: every player-facing text is looked up by key in the table
// "GameLanguageTable" of the selected language (see LocalizationSettings for the shipped files). One
// instance lives across scene loads; a second one destroys itself.
//
// At start it picks the language: `overrideLanguage` when set, else the stored choice
// ("Localization.LocaleIdentifier"), which is created with `defaultLanguage` when it is missing or empty.
class LocalizationManager : public Runtime::Component {
public:
    static constexpr std::string_view defaultStringTable = "GameLanguageTable";
    static constexpr std::string_view prefsLocale = "Localization.LocaleIdentifier";
    static constexpr std::string_view LogCategory = "Localization";

    // Values of the template.
    std::string defaultLanguage = "en";
    // When set, used at start instead of the stored choice (and not stored).
    std::string overrideLanguage;
    // When on, the pseudo-locale is selected after every language change.
    bool enablePseudoLanguage = false;
    Locale pseudoLocale = Locale::Pseudo("en");
    // Invoked (with no text component) when the selected language changes; nothing in the game sets it.
    std::function<void(Runtime::Text*)> OnGetStringReference;

    // The live manager, or null.
    static LocalizationManager* Instance() { return InstanceSlot().Get(); }

    // Through the live manager; without one (tools, tests that need no texts) the key itself, formatted.
    static std::string Localize(std::string_view locId, const LocParameters& parameters = {});

    // The entry `locId` of "GameLanguageTable" in the selected language formatted with `parameters`; a
    // missing entry shows its key (logged once), so an untranslated text is visible rather than blank.
    std::string GetTextFromLocId(std::string_view locId, const LocParameters& parameters = {}) const;
    // Sets the arguments of `localizedString` and returns its text.
    std::string GetLocalizedString(LocalizedString& localizedString, LocParameters args) const;
    // Resolves `localizedString` with `args` into `textComponent`. A text that resolves empty leaves the
    // component as it was (and is logged).
    void UpdateTextWithLocalizedString(Runtime::Text& textComponent, LocalizedString& localizedString,
                                       LocParameters args) const;

    // Selects the shipped language of `languageCode`; an unknown code is logged with the shipped ones and
    // the selection stays. Not stored: only the start's first choice is.
    void SetLanguage(const std::string& languageCode);
    // The code of the selected language ("en" before anything is selected).
    std::string SelectedLanguage() const;
    // `value` by the number conventions of the selected language ("1,250" in English, "1 250" in French).
    std::string FormatNumber(std::int64_t value) const;
    std::string FormatNumber(double value, int maxFractionDigits = 2) const;

    // Carried for the language picker; the game does not fill it.
    std::vector<Locale>& AvailableLocales() { return _availableLocales; }

    // Raised after the selected language (or its tables) changed.
    Runtime::Event<>& OnLanguageChanged() { return _languageChanged; }
    // True once the start routine has chosen the language.
    bool IsReady() const { return _ready; }

    // For tests and tools: makes `entries` the "GameLanguageTable" of `languageCode` (adding that language
    // when it is not shipped) and selects it; the texts shown change as a language change does.
    void SetTable(std::string languageCode, std::map<std::string, std::string, std::less<>> entries);

    // "{0}"-style formatting (numbers of "{0:n}" in English); an index without an argument is left as it
    // stands.
    static std::string Format(std::string_view text, const LocParameters& parameters);

    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void UpdateText(const Locale& locale);
    void LogLine(const std::string& text) const;
    // The code to start with; `fromStore` tells whether it is the stored choice.
    std::string ChooseLanguage(bool& fromStore) const;
    LocalizationSettings& Settings() const;

    // The loaded texts are kept across scene changes with their object.
    struct InstanceState {
        static constexpr std::string_view Name = "LocalizationManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<LocalizationManager> _instance;
    };
    static Runtime::Ref<LocalizationManager>& InstanceSlot() { return ProcessState::Of<InstanceState>()._instance; }
    bool _isDuplicate = false;
    bool _ready = false;
    std::shared_ptr<IDebug> _debug;
    std::vector<Locale> _availableLocales;
    Runtime::Subscription _localeChanged;
    Runtime::Event<> _languageChanged;
};

}  // namespace Tarnwick::Spades
