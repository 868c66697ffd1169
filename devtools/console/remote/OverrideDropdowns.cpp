/*
 * Connects the debug console's override widgets to the game: each one reads its starting state
 * from a game service or data source, shows it, and writes the tester's choice back there. The
 * dropdown components fill their options first, set the shown value without raising a change, and
 * subscribe their handler last, so setup cannot trigger an override. Handlers that look up an
 * option's text pass the index through InRange before OptionText. The date button works through
 * text instead, formatting with ShortDate and reading back with ParseDateTime, both in the order
 * of the selected language.
 */
#include "devtools/console/remote/OverrideDropdowns.h"

#include <charconv>
#include <exception>
#include <vector>

#include <fmt/format.h>

#include "foundation/core/GameSystems.h"
#include "foundation/platform/SessionManager.h"
#include "rules/data/CustomDeckData.h"
#include "rules/data/IGameData.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/InputField.h"
#include "table/GameController.h"
#include "table/hand/SpadesPlayerCardSorter.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"

namespace Tarnwick::Spades::DebugConsole {

namespace {

// The limit is the option count at the moment of the call, so an empty dropdown refuses index 0 as
// well. `what` only names the dropdown in the logged error.
bool InRange(const Runtime::Dropdown& dropdown, int index, std::string_view what) {
    if (index >= 0 && index < static_cast<int>(dropdown.Options().size())) return true;
    Runtime::PlatformLog::Error(fmt::format("{0}: choice {1} is out of range", what, index));
    return false;
}

// Does no bounds check of its own, so InRange must have accepted the index. The reference points
// into the dropdown's option list and must not be kept across ClearOptions or AddOptions.
const std::string& OptionText(const Runtime::Dropdown& dropdown, int index) {
    return dropdown.Options()[static_cast<std::size_t>(index)].text;
}

// Without a manager the answer is English, which gives the date box an order to print and parse in
// even then.
std::string CurrentLanguage() {
    if (auto* manager = LocalizationManager::Instance()) return manager->SelectedLanguage();
    return "en";
}

// Day before month in the shipped French; month first in English and anything else.
bool DayFirst(std::string_view languageCode) { return languageCode.substr(0, 2) == "fr"; }

// Takes the leading run of digits off the front of `text`. With no digits, or more than
// `maxDigits`, it fails and leaves `text` and `value` untouched: "123/" with a limit of 2 is
// refused, not read as 12. Callers pass a limit of 4 or less, so the number fits an int and the
// from_chars result needs no check.
bool ReadNumber(std::string_view& text, int& value, std::size_t maxDigits) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0 || digits > maxDigits) return false;
    std::from_chars(text.data(), text.data() + digits, value);
    text.remove_prefix(digits);
    return true;
}

// Consumes the character on a match and nothing otherwise, so calls can be chained with || and
// stop at the first mismatch.
bool Expect(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

void DebugConsoleOverridesTab::Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase*) {
    _gameSystems = std::move(gameSystems);
}

// ---------------------------------------------------------------------------------------------------

void DebugCustomDeckOverrideDropdown::OnEnable() {
    _dropdown = Runtime::Ref<Runtime::Dropdown>(GetComponent<Runtime::Dropdown>());
    auto* shown = _dropdown.Get();
    if (!shown) return;
    // The "none" label goes in first, so index 0 exists and can be selected below even when there
    // is no game data.
    std::vector<std::string> names{noCustomDeck};
    if (auto data = GameSystems::TryGet<IGameData>())
        for (const auto& row : data->GetAllOfType<CustomDeckData>())
            if (row) names.push_back(row->name);
    shown->ClearOptions();
    shown->AddOptions(names);
    shown->SetValueWithoutNotify(0);
    // OnEnable can run many times on the same dropdown. Without this Clear, each enabling would
    // add another handler and one choice would run OnChosen several times. It also drops listeners
    // added by other code.
    shown->OnValueChanged().Clear();
    shown->OnValueChanged().Subscribe(*this, [this](int index) { OnChosen(index); });
}

void DebugCustomDeckOverrideDropdown::OnChosen(int index) {
    auto* shown = _dropdown.Get();
    if (!shown || !InRange(*shown, index, "Custom deck")) return;
    const std::string& chosen = OptionText(*shown, index);
    std::shared_ptr<const CustomDeckData> row;
    auto data = GameSystems::TryGet<IGameData>();
    // The name is looked up again when chosen, since the options may be older than the data. The
    // "none" label, absent game data or a name without a row all clear the override.
    if (chosen != noCustomDeck && data && data->TryGetData(chosen, row) && row)
        GameController::nextCustomDeckName() = chosen;
    else
        GameController::nextCustomDeckName().clear();
}

// ---------------------------------------------------------------------------------------------------

std::string DebugFirstLaunchDateOverrideButton::ShortDate(Runtime::DateTime date, std::string_view languageCode) {
    // For 4 July 2026 this gives "04/07/2026" with "fr", and the line below gives "7/4/2026" with
    // "en": only the day-first form pads day and month.
    if (DayFirst(languageCode)) return fmt::format("{:02}/{:02}/{:04}", date.Day(), date.Month(), date.Year());
    return fmt::format("{}/{}/{:04}", date.Month(), date.Day(), date.Year());
}

// Reads the text from left to right, each helper removing what it matched. "7/4/2026 9:05" with
// "en" gives month 7, day 4, 9:05:00; with "fr" the same text is 7 April. A year may have fewer
// than four digits and is taken literally, so "26" means the year 26.
std::optional<Runtime::DateTime> DebugFirstLaunchDateOverrideButton::ParseDateTime(std::string_view text,
                                                                                   std::string_view languageCode) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int first = 0, second = 0, year = 0, hour = 0, minute = 0, secondOfMinute = 0;
    if (!ReadNumber(text, first, 2) || !Expect(text, '/') || !ReadNumber(text, second, 2) || !Expect(text, '/') ||
        !ReadNumber(text, year, 4))
        return std::nullopt;
    // Outer spaces are already gone, so whatever remains after the year has to be a time. With
    // nothing left, the time stays at midnight.
    if (!text.empty()) {
        if (!Expect(text, ' ')) return std::nullopt;
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        if (!ReadNumber(text, hour, 2) || !Expect(text, ':') || !ReadNumber(text, minute, 2)) return std::nullopt;
        if (!text.empty() && (!Expect(text, ':') || !ReadNumber(text, secondOfMinute, 2))) return std::nullopt;
        // Anything left after the time rejects the whole text, so "7/4/2026 9:05 pm" is refused,
        // not read as morning.
        if (!text.empty()) return std::nullopt;
    }
    const int day = DayFirst(languageCode) ? first : second;
    const int month = DayFirst(languageCode) ? second : first;
    // The digit checks do not know calendar limits. A text like "2/30/2026" gets this far, and the
    // DateTime constructor's exception is turned into an empty result.
    try {
        return Runtime::DateTime(year, month, day, hour, minute, secondOfMinute, Runtime::DateTimeKind::Local);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void DebugFirstLaunchDateOverrideButton::Awake() {
    _button = Runtime::Ref<Runtime::Button>(GetComponent<Runtime::Button>());
    if (auto* button = _button.Get()) button->OnClick().Subscribe(*this, [this] { OverrideDate(); });
    ShowStoredDate();
}

void DebugFirstLaunchDateOverrideButton::ShowStoredDate() {
    // Sets the text without notifying, so refreshing the box does not count as typing.
    if (auto* field = _dateInput.Get())
        field->SetTextWithoutNotify(ShortDate(SessionManager::FirstSessionTime(), CurrentLanguage()));
}

void DebugFirstLaunchDateOverrideButton::OverrideDate() {
    // A missing input field yields an empty text, which fails to parse and takes the error path
    // below.
    const std::string typed = _dateInput.Get() ? _dateInput->GetText() : std::string();
    const auto date = ParseDateTime(typed, CurrentLanguage());
    if (!date) {
        Runtime::PlatformLog::Error(fmt::format("\"{0}\" is not a date: the first launch date stays as it was", typed));
        return;
    }
    SessionManager::SetFirstSessionDateDebug(*date);
    // Reads the date back from SessionManager, so the box shows the recorded date in short form
    // and a typed time of day disappears from view.
    ShowStoredDate();
}

// ---------------------------------------------------------------------------------------------------

void DebugLocalizationOverrideDropdown::OnEnable() {
    _dropdown = Runtime::Ref<Runtime::Dropdown>(GetComponent<Runtime::Dropdown>());
    auto* shown = _dropdown.Get();
    if (!shown) return;
    std::vector<std::string> codes;
    auto* manager = LocalizationManager::Instance();
    if (manager && !manager->AvailableLocales().empty()) {
        for (const auto& locale : manager->AvailableLocales()) codes.push_back(locale.Code);
    } else if (auto* settings = LocalizationSettings::TryCurrent()) {
        // The manager's own list is left empty by the game; the shipped languages are the settings'.
        for (const auto& locale : settings->AvailableLocales()) codes.push_back(locale.Code);
    }
    shown->ClearOptions();
    shown->AddOptions(codes);
    const std::string current = CurrentLanguage();
    // If the current language is not in the list, the first entry is shown, although nothing has
    // been switched to it.
    int selected = 0;
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == current) {
            selected = static_cast<int>(i);
            break;
        }
    shown->SetValueWithoutNotify(selected);
    shown->OnValueChanged().Clear();
    shown->OnValueChanged().Subscribe(*this, [this](int index) { OnChosen(index); });
}

void DebugLocalizationOverrideDropdown::OnChosen(int index) {
    auto* shown = _dropdown.Get();
    if (!shown || !InRange(*shown, index, "Language")) return;
    auto* manager = LocalizationManager::Instance();
    // The options may have come from LocalizationSettings, so a language can be picked while no
    // manager exists to apply it.
    if (!manager) {
        Runtime::PlatformLog::Error("Language: there is no localization manager to change");
        return;
    }
    manager->SetLanguage(OptionText(*shown, index));
}

// ---------------------------------------------------------------------------------------------------

namespace {
// The position of a name is the numeric value of its Style: Awake casts the current style to an
// index, and OnChosen casts the index back. A new style needs its name at the matching place and a
// higher loop bound in OnChosen.
constexpr const char* SortStyleNames[] = {"standard", "inverted"};
}

void DebugPlayerCardSortStyleDropdown::Awake() {
    auto* shown = _dropdown.Get();
    if (!shown) return;
    shown->ClearOptions();
    shown->AddOptions(std::vector<std::string>(std::begin(SortStyleNames), std::end(SortStyleNames)));
    shown->SetValueWithoutNotify(static_cast<int>(SpadesPlayerCardSorter::CurrentStyle()));
    shown->OnValueChanged().Subscribe(*this, [this](int index) { OnChosen(index); });
}

void DebugPlayerCardSortStyleDropdown::OnChosen(int index) {
    auto* shown = _dropdown.Get();
    if (!shown || !InRange(*shown, index, "Card sort style")) return;
    const std::string& chosen = OptionText(*shown, index);
    for (int style = 0; style < 2; ++style)
        if (chosen == SortStyleNames[style])
            SpadesPlayerCardSorter::SetCurrentStyle(static_cast<SpadesPlayerCardSorter::Style>(style));
}

// ---------------------------------------------------------------------------------------------------

void DebugThemeDropdown::Awake() {
    auto* shown = dropdown.Get();
    // Without a theme system there is nothing to list or apply, so the dropdown is emptied and
    // locked and no handler is subscribed.
    if (!themeSystem) {
        Runtime::PlatformLog::Error("ThemeSystem Reference Not Assigned!");
        if (shown) {
            shown->ClearOptions();
            shown->SetInteractable(false);
        }
        return;
    }
    if (!shown) return;
    shown->ClearOptions();
    shown->AddOptions(themeSystem->GetThemeNames());
    const std::string current = themeSystem->GetCurrentThemeName();
    // Searches the options just added, so this has to follow AddOptions. With -1 the dropdown
    // keeps the value it had.
    const int index = GetThemeIndexByName(current);
    if (index >= 0) shown->SetValueWithoutNotify(index);
    Runtime::PlatformLog::Info("Theme Dropdown Initialized");
    Runtime::PlatformLog::Info("Current Theme: " + current);
    // The handler holds its own copy of the pointer and keeps using this theme system even if the
    // member is reassigned. It passes the option index straight to SetTheme, so options must stay
    // in GetThemeNames order.
    ThemeSystem::ThemeSystemPtr system = themeSystem;
    shown->OnValueChanged().Subscribe(*this, [system](int chosen) { system->SetTheme(chosen); });
}

void DebugThemeDropdown::OnDestroy() {
    if (auto* shown = dropdown.Get()) shown->OnValueChanged().Clear();
}

int DebugThemeDropdown::GetThemeIndexByName(std::string_view themeName) const {
    const auto* shown = dropdown.Get();
    if (!shown) return -1;
    for (std::size_t i = 0; i < shown->Options().size(); ++i)
        if (shown->Options()[i].text == themeName) return static_cast<int>(i);
    return -1;
}

}  // namespace Tarnwick::Spades::DebugConsole
