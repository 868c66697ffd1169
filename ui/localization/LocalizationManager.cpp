/*
 * Connects the scene's one localization component to the loop's LocalizationSettings, which holds
 * the tables and the selection. Awake claims the instance slot and subscribes to locale changes;
 * Start then loads the shipped files, chooses a language and selects it. Lookups and number
 * formatting are passed on to the settings, so the manager caches no text. Each change of
 * selection comes back through UpdateText, which tells the manager's own listeners.
 */
#include "ui/localization/LocalizationManager.h"

#include "foundation/core/GameSystems.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/localization/StringTable.h"

namespace Tarnwick::Spades {

std::string LocalizationManager::Localize(std::string_view locId, const LocParameters& parameters) {
    if (auto* manager = Instance()) return manager->GetTextFromLocId(locId, parameters);
    return Format(locId, parameters);
}

std::string LocalizationManager::Format(std::string_view text, const LocParameters& parameters) {
    return LocalizationFormat::Format(text, parameters);
}

LocalizationSettings& LocalizationManager::Settings() const { return LocalizationSettings::Current(); }

std::string LocalizationManager::GetTextFromLocId(std::string_view locId, const LocParameters& parameters) const {
    return Settings().GetLocalizedString(defaultStringTable, locId, parameters);
}

// The arguments stay in `localizedString` after the call, replacing those it held, so a later
// refresh of the same object works with them.
std::string LocalizationManager::GetLocalizedString(LocalizedString& localizedString, LocParameters args) const {
    localizedString.Arguments = std::move(args);
    const std::string_view table =
        localizedString.TableReference.empty() ? defaultStringTable : std::string_view(localizedString.TableReference);
    return Settings().GetLocalizedString(table, localizedString.TableEntryReference, localizedString.Arguments);
}

// The text arrives through the change callback, not a return value: subscribe, set the arguments,
// refresh, unsubscribe. The arguments must be in place before RefreshString, or the component
// would get a text built from the previous ones.
void LocalizationManager::UpdateTextWithLocalizedString(Runtime::Text& textComponent,
                                                        LocalizedString& localizedString, LocParameters args) const {
    Runtime::Text* target = &textComponent;
    // Subscribed for this one refresh only: a text that resolves later does not reach the component.
    auto subscription = localizedString.SubscribeStringChanged([this, target](const std::string& value) {
        if (!value.empty()) target->SetText(value);
        else LogLine("Translation Not Found For : " + value);
    });
    localizedString.Arguments = std::move(args);
    localizedString.RefreshString();
    subscription.Unsubscribe();
}

void LocalizationManager::SetLanguage(const std::string& languageCode) {
    LocalizationSettings& settings = Settings();
    if (const Locale* locale = settings.FindLocale(languageCode)) {
        settings.SelectLocale(*locale);
        LogLine("Language Set To : " + languageCode);
    } else {
        LogLine("Failed To Set Language To : " + languageCode);
        for (const auto& available : settings.AvailableLocales()) LogLine(" -> " + available.Code);
    }
    // Runs after an unknown code too. The real language is selected first, so listeners can hear
    // two changes: with the default pseudoLocale, SetLanguage("fr") raises one for "fr" and one
    // for "en-XA", and the texts end as transformed English.
    if (enablePseudoLanguage) {
        LogLine("PseudoLocale Enabled");
        settings.SelectLocale(pseudoLocale);
    }
}

// While a pudo-locale is selected this is its own code, such as "en-XA", not the code of the
// language whose tables it uses.
std::string LocalizationManager::SelectedLanguage() const {
    const auto& selected = Settings().SelectedLocale();
    return selected ? selected->Code : defaultLanguage;
}

std::string LocalizationManager::FormatNumber(std::int64_t value) const { return Settings().FormatNumber(value); }

std::string LocalizationManager::FormatNumber(double value, int maxFractionDigits) const {
    return Settings().FormatNumber(value, maxFractionDigits);
}

void LocalizationManager::SetTable(std::string languageCode, std::map<std::string, std::string, std::less<>> entries) {
    LocalizationSettings& settings = Settings();
    settings.SetTable(std::string(defaultStringTable), languageCode, StringTable(std::move(entries)));
    // The database is there even when nothing was loaded before, because the SetTable call above
    // makes one.
    settings.GetStringDatabase()->SetDefaultTable(std::string(defaultStringTable));
    if (!settings.FindLocale(languageCode)) settings.AddLocale(Locale{languageCode, languageCode, {}});
    // Copied out of the settings' list: the pointer from FindLocale is into a vector, and a
    // listener that adds a language during the selection could move its elements. The lookup
    // cannot fail here, as the line above adds a missing code.
    const Locale locale = *settings.FindLocale(languageCode);
    // The same language again still changes what it shows.
    if (!settings.SelectLocale(locale)) settings.NotifyTablesChanged();
}

void LocalizationManager::Awake() {
    if (auto* live = Instance(); live != nullptr && live != this) {
        // Tells Start to do nothing should it still run on this object; the slot and the
        // subscription are left to the live manager.
        _isDuplicate = true;
        Runtime::Destroy(GetGameObject());
        return;
    }
    InstanceSlot() = Runtime::Ref<LocalizationManager>(this);
    if (!GetTransform().Parent()) Runtime::DontDestroyOnLoad(GetGameObject());
    _debug = GameSystems::TryGet<IDebug>();
    // Subscribed before Start so that the selection made while the files load is passed on as
    // well. On a first load with "en" stored, that is the only change raised, since
    // SetLanguage("en") then finds it already selected. The callback captures this, so OnDestroy
    // has to unsubscribe it.
    _localeChanged = Settings().SelectedLocaleChanged().Subscribe([this](const Locale& locale) { UpdateText(locale); });
}

Runtime::Task<> LocalizationManager::Start() {
    if (_isDuplicate) co_return;
    LocalizationSettings& settings = Settings();
    settings.Initialize();
    auto initialised = Runtime::WaitUntil([&settings] { return settings.IsInitialized(); });
    co_await initialised;

    // There is no database when the process has no data folders or the language list could not be
    // read. The start goes on regardless, and lookups show their keys.
    if (StringDatabase* database = settings.GetStringDatabase())
        database->SetDefaultTable(std::string(defaultStringTable));
    else
        LogLine("String Database Not Found");

    bool fromStore = false;
    const std::string code = ChooseLanguage(fromStore);
    // Checked only for a stored code and only with a database: without one there are no shipped
    // languages to compare it with.
    if (fromStore && settings.GetStringDatabase() && !settings.FindLocale(code)) {
        // A choice stored by a build that shipped more languages, or an edited store: said loudly, never
        // overwritten, and the texts stay in the language already selected.
        const auto& selected = settings.SelectedLocale();
        Runtime::PlatformLog::Error("Localization: the language \"" + code + "\" stored under " +
                                    std::string(prefsLocale) + " is not shipped; the texts stay in " +
                                    (selected ? "\"" + selected->Code + "\"" : std::string("their keys")));
    }
    SetLanguage(code);
    // Set last, so listeners called by the selections above still see IsReady() as false. It is
    // set even when the chosen code was unknown, so it does not prove that the wanted language is
    // shown.
    _ready = true;
}

// Order of choice: override, stored code, default. `fromStore` is true only for a non-empty code
// read from the store; a default just written there counts as not stored, so Start does not report
// it as a stored language that is missing.
std::string LocalizationManager::ChooseLanguage(bool& fromStore) const {
    fromStore = false;
    if (!overrideLanguage.empty()) {
        LogLine("Using Override Language : " + overrideLanguage);
        return overrideLanguage;
    }
    if (!Runtime::KeyValueStore::HasShared()) {
        // Start-up installs the store before any scene: without one the choice can be neither read nor kept.
        Runtime::PlatformLog::Warning("Localization: no key-value store is installed; \"" + defaultLanguage +
                                      "\" is used and not stored");
        return defaultLanguage;
    }
    Runtime::IKeyValueStore& store = Runtime::KeyValueStore::Shared();
    if (!store.HasKey(prefsLocale)) {
        store.SetString(prefsLocale, defaultLanguage);
        store.Save();
        LogLine("No Stored Language, Storing Default : " + defaultLanguage);
        return defaultLanguage;
    }
    const std::string stored = store.GetString(prefsLocale);
    if (stored.empty()) {
        store.SetString(prefsLocale, defaultLanguage);
        store.Save();
        LogLine("Stored Language Empty, Storing Default : " + defaultLanguage);
        return defaultLanguage;
    }
    LogLine("Using Stored Language : " + stored);
    fromStore = true;
    return stored;
}

void LocalizationManager::UpdateText(const Locale& /*locale*/) {
    if (OnGetStringReference) OnGetStringReference(nullptr);
    _languageChanged.Invoke();
}

void LocalizationManager::LogLine(const std::string& text) const {
    if (_debug) _debug->Log(text, LogCategory);
    else Runtime::PlatformLog::Info(std::string(LogCategory) + ": " + text);
}

void LocalizationManager::OnDestroy() {
    _localeChanged.Unsubscribe();
    // A duplicate being destroyed must not clear the slot, which then belongs to the live manager.
    if (InstanceSlot().Get() == this) InstanceSlot().Reset();
}

}  // namespace Tarnwick::Spades
