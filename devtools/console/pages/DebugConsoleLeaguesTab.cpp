/*
 * Drives four separate console panels: a league score simulation, daily deal shortcuts, an editor
 * for a stored revenue number and vibration tests. The simulation reads the league's data and
 * remote multipliers, then writes one line per tier to an on-screen log without changing the
 * league. The daily deal panel ends a running game by notification, or marks a month's days as
 * completed one after another. Typed numbers go through one strict parser, so a half-readable
 * entry counts as no entry.
 */
#include "devtools/console/pages/DebugConsoleLeaguesTab.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/IDailyDealService.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "meta/IOfflineLeague.h"
#include "meta/league/OfflineLeague.h"
#include "runtime/platform/Clipboard.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "ui/haptics/HapticsManager.h"
#include "ui/popups/PopupBase.h"

namespace Tarnwick::Spades {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

template <class T>
std::optional<T> Parse(std::string_view typed) {
    // Trimming is needed because from_chars does not skip leading blanks. Text left over after the
    // number, an empty field and a value outside T's range all give no value: "7 " reads as 7,
    // "7x" as nothing.
    const std::string_view text = Trimmed(typed);
    T value{};
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The shortest text that reads back as the same number.
template <class T>
std::string NumberText(T value) {
    char buffer[64];
    const auto [end, failure] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return failure == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

std::string Range(std::int32_t low, std::int32_t high) { return std::to_string(low) + " - " + std::to_string(high); }

}  // namespace

// Leagues -------------------------------------------------------------------------------------------------

void DebugConsoleLeaguesTab::TakeServices() {
    // A service already held is kept and a missing one is looked up again, so this can be called
    // repeatedly to pick up services that appear late.
    if (!offlineLeague) offlineLeague = Service<IOfflineLeague>();
    if (!remoteConfigService) remoteConfigService = Service<Dovrekant::Application::Configuration::RemoteConfigService>();
}

void DebugConsoleLeaguesTab::Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popup) {
    DebugConsolePage::Inject(std::move(gameSystems), popup);
    // Whatever was found earlier is dropped first, because TakeServices would otherwise keep it
    // over the new container's services.
    offlineLeague = nullptr;
    remoteConfigService = nullptr;
    TakeServices();
}

void DebugConsoleLeaguesTab::Awake() {
    TakeServices();
    ClearLog();
}

Runtime::Task<> DebugConsoleLeaguesTab::Start() {
    if (Runtime::Button* button = startButton.Get()) button->OnClick().Subscribe(*this, [this] { StartSimulation(); });
    return {};
}

void DebugConsoleLeaguesTab::ClearLog() {
    logTextString.clear();
    if (Runtime::Text* label = logText.Get()) label->SetText("");
}

void DebugConsoleLeaguesTab::CopyToClipboard() {
    // Copies what the label shows, not the collected log, so the hint about an invalid tier level
    // is copied as well.
    if (Runtime::Text* label = logText.Get()) Runtime::Clipboard::Current()->SetText(label->GetText());
}

void DebugConsoleLeaguesTab::AddLine(const std::string& line) {
    // The log is collected here and the whole text is set on the label each time, so lines survive
    // even while no label is assigned.
    logTextString += line;
    logTextString += '\n';
    if (Runtime::Text* label = logText.Get()) label->SetText(logTextString);
}

// Simulates as many tiers as the typed level says. Each one scales the score ranges of the
// league's last tier by a slowly growing factor and holds them to the cap's matching limits. A
// missing league or an exception while reading its data ends the run with a log line.
void DebugConsoleLeaguesTab::StartSimulation() {
    const auto typedLevel = [this] {
        return leagueTierLevelInput ? Parse<std::int32_t>(leagueTierLevelInput->GetText()) : std::nullopt;
    };
    if (!typedLevel()) {
        // Written straight to the label, so the collected log is left alone; the next accepted run
        // clears both.
        if (Runtime::Text* label = logText.Get()) label->SetText("Please enter a valid tier level!");
        return;
    }
    ClearLog();
    AddLine("Simulation Started");
    TakeServices();
    // Only the league itself holds its row; a stand-in league has none to show.
    auto league = std::dynamic_pointer_cast<OfflineLeague>(offlineLeague);
    // Points into the league's own data. The local shared pointer above keeps the league alive
    // while it is read.
    const OfflineLeagueData* data = nullptr;
    try {
        if (league) data = &league->GetOfflineLeagueData();
    } catch (const std::exception& error) {
        AddLine(std::string("No league data: ") + error.what());
        return;
    }
    if (data == nullptr) {
        AddLine("No offline league to simulate");
        return;
    }
    // The last tier is read below, and back() on an empty vector is undefined.
    if (data->tiers.empty()) return;
    const OfflineLeagueTierCapMultipliers& cap = data->cap;
    const OfflineLeagueTierData& tier = data->tiers.back();
    // Until the remote configuration is ready, the defaults apply: 1 leaves the scores unscaled by
    // the bot factor, and 0.05 sets the growth per tier.
    const bool remoteReady = remoteConfigService && remoteConfigService->IsReady();
    const float botMultiplier = remoteReady ? remoteConfigService->GetVariable<float>(BotMultiplierName, 1.0f) : 1.0f;
    AddLine("Offline League Data Cap: " + Range(cap.easyScoreMin, cap.easyScoreMax) + ", " +
            Range(cap.midScoreMin, cap.midScoreMax) + ", " + Range(cap.hardScoreMin, cap.hardScoreMax));
    AddLine("Offline League Tier Data: " + Range(tier.easyScoreMin, tier.easyScoreMax) + ", " +
            Range(tier.midScoreMin, tier.midScoreMax) + ", " + Range(tier.hardScoreMin, tier.hardScoreMax));
    const float scaling = remoteReady ? remoteConfigService->GetVariable<float>(ScalingMultiplierName, 0.05f) : 0.05f;
    // A typed level of zero or less passes the check above but gives no tier lines, only the two
    // lines of base data.
    for (std::int32_t i = 0; i < typedLevel().value_or(0); ++i) {
        // Adding 2 keeps the logarithm above zero from the first tier on. With a scaling of 0.05,
        // i = 0 gives ln 2 * 0.05 + 1, about 1.035, and i = 9 gives about 1.120, so growth
        // flattens with height.
        const double multiplier = std::log(static_cast<double>(i) + 2) * scaling + 1;
        const auto scaled = [&](std::int32_t value, std::int32_t capValue) {
            // A base score of 100 at i = 0 with a bot factor of 1 gives about 103.47, cut to 103;
            // a cap of 102 would then lower it to 102.
            const double product = value * multiplier * botMultiplier;
            // Held to the integer range before the truncation, as a huge remote multiplier could give.
            const double held = std::clamp(product, -2147483648.0, 2147483647.0);
            // Converting a double outside the integer's range is undefined, so the clamp has to
            // come before the cast. The cap is applied last and bounds the result only from above.
            return std::min(static_cast<std::int32_t>(held), capValue);
        };
        AddLine("Tier " + std::to_string(i + 1) + " - Multi : " + NumberText(multiplier) +
                " - Easy: " + Range(scaled(tier.easyScoreMin, cap.easyScoreMin), scaled(tier.easyScoreMax, cap.easyScoreMax)) +
                ", Mid: " + Range(scaled(tier.midScoreMin, cap.midScoreMin), scaled(tier.midScoreMax, cap.midScoreMax)) +
                ", Hard: " + Range(scaled(tier.hardScoreMin, cap.hardScoreMin), scaled(tier.hardScoreMax, cap.hardScoreMax)));
    }
}

// Daily deal ----------------------------------------------------------------------------------------------

Runtime::Task<> DebugConsoleDailyDeal::Start() {
    // May find nothing at this point; FillMonthData looks again before it needs the service.
    _dailyDealService = GameSystems::TryGet<IDailyDealService>();
    return {};
}

void DebugConsoleDailyDeal::StopDailyDealGame() { EndGame(false); }

void DebugConsoleDailyDeal::WinDailyDealGame() { EndGame(true); }

// Closes the console popup if one is found, then posts the evaluation notification. A win carries
// a context with isDebug set, while a stop sends an empty context.
void DebugConsoleDailyDeal::EndGame(bool asWon) {
    // The table shows the result once the console is out of the way.
    if (Runtime::GameObject* console = Runtime::GameObject::Find(ConsoleName))
        if (auto* popup = console->GetComponent<PopupBase>()) popup->CloseAsVoid();
    ContextPtr context;
    if (asWon) context = MakeContext({{"isDebug", true}});
    // Posted free of this widget, which goes with the console.
    NotificationManager::PostAwaitableNotification(std::make_shared<Notification>(this, EvaluationNotification, context))
        .Forget();
}

void DebugConsoleDailyDeal::FillMonthData() {
    if (!yearInputField || !monthInputField) return;
    if (yearInputField->GetText().empty() || monthInputField->GetText().empty()) return;
    const auto year = Parse<int>(yearInputField->GetText());
    const auto month = Parse<int>(monthInputField->GetText());
    // The ranges are checked before any date is built, since DateTime and DaysInMonth need a real
    // year and month. Empty fields return silently above, but unusable text is logged.
    if (!year || !month || *month < 1 || *month > 12 || *year < 1 || *year > 9998) {
        Runtime::PlatformLog::Warning("Fill month: [" + yearInputField->GetText() + "-" + monthInputField->GetText() +
                                      "] is no month; nothing filled");
        return;
    }
    if (!_dailyDealService) _dailyDealService = GameSystems::TryGet<IDailyDealService>();
    if (!_dailyDealService) return;
    // Starts the fill without waiting for it. The 1 leaves out one day at the end of the span, as
    // FillEnd works out.
    LoopThroughMonthDays(_dailyDealService, *year, *month, 1).Forget();
}

// Gives the exclusive end of the days to fill, so the date returned is itself not filled.
Runtime::DateTime DebugConsoleDailyDeal::FillEnd(int year, int month, int excludeDays, Runtime::DateTime today) {
    const Runtime::DateTime first(year, month, 1);
    // For a June of 30 days and one excluded day this is 1 June plus 29 days, 30 June, so the last
    // day filled is the 29th.
    Runtime::DateTime end = first.AddDays(Runtime::DateTime::DaysInMonth(year, month) - excludeDays);
    // In the current month the end also moves back from today: on 10 June with one excluded day it
    // is 9 June, and the 8th is the last day filled. The time of day is dropped so that whole days
    // are compared.
    if (today.Year() == year && today.Month() == month) end = std::min(end, Runtime::DateTime(today.Date().Ticks()).AddDays(-excludeDays));
    return end;
}

// The service is taken by value, so the coroutine holds its own share of it across every
// suspension, even if the widget goes away.
Runtime::Task<> DebugConsoleDailyDeal::LoopThroughMonthDays(std::shared_ptr<IDailyDealService> service, int year,
                                                            int month, int excludeDays) {
    const Runtime::DateTime end = FillEnd(year, month, excludeDays, DailyDealCalendar::Today());
    for (Runtime::DateTime date(year, month, 1); date < end; date = date.AddDays(1)) {
        auto record = service->CreateGameDataForDate(date);
        // A day for which the service makes no record is passed over, without a stamp, and the
        // loop goes on.
        if (!record) continue;
        record->attempts = 1;
        service->SaveGameData(*record);
        service->SetCompletionStatus(*record, true);
        // One after another: each stamp counts on the month's count the one before left.
        auto stamp = service->AddStampCountForMonth(date, 1);
        co_await stamp;
    }
}

// Advert revenue ------------------------------------------------------------------------------------------

Runtime::Task<> DebugAccountRevenueController::Start() {
    if (Runtime::Button* button = _button.Get()) button->OnClick().Subscribe(*this, [this] { StoreTypedValue(); });
    return {};
}

void DebugAccountRevenueController::OnEnable() { ShowStored(); }

void DebugAccountRevenueController::ShowStored() {
    // A value not stored yet shows as 0. The text is set without notifying, so showing it does not
    // count as an edit.
    if (Runtime::InputField* input = _inputField.Get())
        input->SetTextWithoutNotify(NumberText(Runtime::KeyValueStore::Shared().GetFloat(RevenueKey, 0.0f)));
}

void DebugAccountRevenueController::StoreTypedValue() {
    Runtime::InputField* input = _inputField.Get();
    if (input == nullptr) return;
    const auto value = Parse<float>(input->GetText());
    // The finite check is needed because from_chars accepts "inf" and "nan" for floating-point
    // types.
    if (!value || !std::isfinite(*value)) return;  // left as typed
    Runtime::KeyValueStore::Shared().SetFloat(RevenueKey, *value);
    // Reading the value back shows it in its shortest form, so a typed "1.50" turns into "1.5".
    ShowStored();
}

// Haptics -------------------------------------------------------------------------------------------------

namespace {
void PlayDebug(VibrationType type) {
    // Without a haptics manager the press does nothing.
    if (HapticsManager* manager = HapticsManager::Instance()) manager->PlayDebugVibration(type);
}
}  // namespace

void DebugConsoleHapticsTab::PlayDebugVibrationLight() { PlayDebug(VibrationType::Light); }
void DebugConsoleHapticsTab::PlayDebugVibrationMedium() { PlayDebug(VibrationType::Medium); }
void DebugConsoleHapticsTab::PlayDebugVibrationHeavy() { PlayDebug(VibrationType::Heavy); }

}  // namespace Tarnwick::Spades
