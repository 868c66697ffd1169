#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Value.h"
#include "runtime/core/Event.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::Spades {

// Format arguments of a text: "{0}", "{1}", ... in the text are replaced by their text forms.
using LocParameters = std::vector<Value>;

// A text by key, with the arguments it is shown with; resolved in the selected language each time it is
// read, so a label built from it follows language changes.
struct LocalizedString {
    std::string TableEntryReference;
    LocParameters Arguments;

    bool IsEmpty() const { return TableEntryReference.empty(); }
};

// The game's one entry point to its texts: every player-facing text is looked up by key in the table
// "GameLanguageTable" of the selected language. One instance lives across scene loads.
class LocalizationManager : public Runtime::Component {
public:
    static constexpr std::string_view defaultStringTable = "GameLanguageTable";
    static constexpr std::string_view LogCategory = "Localization";

    // The live manager, or null.
    static LocalizationManager* Instance() { return _instance.Get(); }

    // Through the live manager; without one (tools, tests that need no texts) the key itself, formatted.
    static std::string Localize(std::string_view locId, const LocParameters& parameters = {});

    // The entry `locId` of the selected language formatted with `parameters`; a missing entry shows
    // its key, so an untranslated text is visible rather than blank.
    std::string GetTextFromLocId(std::string_view locId, const LocParameters& parameters = {}) const;
    // Sets the arguments of `localizedString` and returns its text.
    std::string GetLocalizedString(LocalizedString& localizedString, LocParameters args) const;
    // Resolves `localizedString` with `args` into `textComponent`.
    void UpdateTextWithLocalizedString(Runtime::Text& textComponent, LocalizedString& localizedString,
                                       LocParameters args) const;

    // The selected language's table. Replacing it counts as a language change.
    void SetTable(std::string languageCode, std::map<std::string, std::string, std::less<>> entries);
    const std::string& SelectedLanguage() const { return _language; }
    // Raised after the selected language (or its table) changed.
    Runtime::Event<>& OnLanguageChanged() { return _languageChanged; }

    // "{0}"-style formatting; an index without an argument is left as it stands.
    static std::string Format(std::string_view text, const LocParameters& parameters);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Runtime::Ref<LocalizationManager> _instance;
    std::string _language = "en";
    std::map<std::string, std::string, std::less<>> _entries;
    Runtime::Event<> _languageChanged;
};

}  // namespace Tarnwick::Spades
