/*
 * Keeps a sorted list of statistics on screen and lets a developer add to one of them. Enabling
 * the container refills the list from the statistics service, reusing rows by their child
 * position; after that a "StatisticChange" notification rewrites just the row whose name matches.
 * An amount typed into a row goes to the service and not to the row's own label, which waits for a
 * notification or a refill. Services are looked up at each use, so one that is absent costs a
 * feature, not a crash.
 */
#include "devtools/overlays/DebugStatisticsDisplay.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "rules/data/IGameData.h"
#include "rules/data/ProgressTrackData.h"
#include "rules/values/IStatistics.h"
#include "rules/values/Statistic.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "table/GameExternalContext.h"

namespace Tarnwick {

namespace {

constexpr std::string_view ChangeName = "StatisticChange";

// A whole number the way a person types it: spaces around it and a sign allowed, nothing else.
bool ParseInt32(std::string_view text, std::int32_t& value) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // std::from_chars takes a leading minus but no plus, so "+25" has to lose its sign before it
    // is parsed.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    std::int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Both checks are needed: "3000000000" sets the error as out of range, while "12x" parses as
    // 12 and is caught because the end stops at the x. The caller's value stays untouched in
    // either case.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

// Ordinal comparison ignoring case: both names upper-cased character by character.
bool NameBefore(const Statistic& a, const Statistic& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
        // std::toupper is undefined for negative values other than EOF, which a plain char can
        // hold for non-ASCII bytes, hence the casts.
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

Context ExternalContext() {
    const ContextPtr& context = Spades::GameExternalContext();
    return context ? *context : Context();
}

}  // namespace

// --- DebugStatisticDisplay ---

const std::set<std::string, std::less<>>& DebugStatisticDisplay::awaitableStatistics() {
    static const std::set<std::string, std::less<>> names{"experience"};
    return names;
}

void DebugStatisticDisplay::Awake() { SetInputShown(false); }

bool DebugStatisticDisplay::IsInputShown() const {
    Runtime::InputField* input = inputWidget.Get();
    return input && input->GetGameObject().ActiveSelf();
}

void DebugStatisticDisplay::SetInputShown(bool shown) {
    if (Runtime::InputField* input = inputWidget.Get()) input->GetGameObject().SetActive(shown);
}

void DebugStatisticDisplay::SetCaption(const std::string& caption) {
    // Without a name the header ignores ToggleInput and AddStatisticFromInput, and no change
    // notification can match it.
    _statisticName.reset();
    if (Runtime::Text* text = displayText.Get()) text->SetText(caption);
    _progressValue = 0;
    if (Runtime::Image* bar = progressBar.Get()) bar->SetFillAmount(0);
}

void DebugStatisticDisplay::SetStatistic(const Statistic& statistic) {
    _statisticName = statistic.name;
    std::string text = statistic.name + ": " + std::to_string(statistic.amount);
    float fill = 0;
    auto statistics = GameSystems::TryGet<IStatistics>();
    auto gameData = GameSystems::TryGet<IGameData>();
    std::shared_ptr<const ProgressTrackData> track;
    if (statistics && gameData && gameData->TryGetData<ProgressTrackData>(statistic.name, track) && track) {
        const std::int64_t limit = statistics->GetLimit(statistic.name, ExternalContext());
        text += " / " + std::to_string(limit);
        // With a limit of 200 that starts at 0, the span is 200 and an amount of 50 fills 0.25 of
        // the bar. The division below is done in double, since whole numbers would give 0.
        const std::int64_t span = limit - statistics->GetLimitStart(statistic.name);
        // A limit below 1, or one that has no room above where it starts, shows a full bar.
        fill = limit < 1 || span <= 0
                   ? 1.0f
                   : static_cast<float>(static_cast<double>(statistic.amount) / static_cast<double>(span));
    }
    _progressValue = fill;
    if (Runtime::Text* label = displayText.Get()) label->SetText(text);
    if (Runtime::Image* bar = progressBar.Get()) bar->SetFillAmount(fill);
}

void DebugStatisticDisplay::ToggleInput() {
    if (!_statisticName) return;
    SetInputShown(!IsInputShown());
}

void DebugStatisticDisplay::AddStatisticFromInput() {
    Runtime::InputField* input = inputWidget.Get();
    if (!input || !_statisticName) return;
    std::int32_t amount = 0;
    if (!ParseInt32(input->GetText(), amount)) return;
    auto statistics = GameSystems::TryGet<IStatistics>();
    if (!statistics) {
        Runtime::PlatformLog::Warning("DebugStatisticDisplay: no statistics service to add " + std::to_string(amount) +
                                      " to " + *_statisticName);
        return;
    }
    // Nothing here waits for the awaitable increment: Forget lets its task run on by itself, so
    // the input may be hidden before the listeners have finished.
    if (awaitableStatistics().count(*_statisticName))
        statistics->AwaitableIncrement(*_statisticName, amount, Spades::GameExternalContext()).Forget();
    else
        statistics->Increment(*_statisticName, amount, Spades::GameExternalContext());
    SetInputShown(false);
}

// --- DebugStatisticsDisplayContainer ---

std::vector<DebugStatisticDisplay*> DebugStatisticsDisplayContainer::Rows() const {
    std::vector<DebugStatisticDisplay*> rows;
    const auto children = GetGameObject().Children();
    // Child 0 is the header, so the rows start at 1; a child without the row component is passed
    // over.
    for (std::size_t i = 1; i < children.size(); ++i)
        if (auto* row = children[i]->GetComponent<DebugStatisticDisplay>()) rows.push_back(row);
    return rows;
}

Runtime::Task<> DebugStatisticsDisplayContainer::Start() {
    // A change can arrive as a plain notification or through the awaitable listeners, so the
    // container registers for both with the same handler. Handling one change twice does no harm,
    // as the row is set to the given amount and not increased by it.
    NotificationManager::AddObserver(std::string(ChangeName), *this,
                                     [this](const NotificationPtr& notification) { OnStatisticChange(notification); });
    NotificationManager::AddAwaitableListener(*this, std::string(ChangeName), [this](NotificationPtr notification) {
        OnStatisticChange(notification);
        return Runtime::CompletedTask();
    });
    co_return;
}

void DebugStatisticsDisplayContainer::OnEnable() { Fill(); }

void DebugStatisticsDisplayContainer::OnDestroy() {
    // Both registrations hold lambdas that capture this container, so they must be withdrawn
    // before it is gone.
    NotificationManager::RemoveObserver(ObserverIdentity(this), ChangeName);
    NotificationManager::RemoveAllAwaitableListener(ObserverIdentity(this));
}

void DebugStatisticsDisplayContainer::Fill() {
    if (DebugStatisticDisplay* header = statisticTemplate.Get()) header->SetCaption(HeaderCaption);
    auto statistics = GameSystems::TryGet<IStatistics>();
    if (!statistics) {
        Runtime::PlatformLog::Warning("DebugStatisticsDisplayContainer: no statistics service to list");
        return;
    }
    std::vector<Statistic> all = statistics->GetAll();
    // Names that differ only in case compare as equal, and the stable sort keeps those in the
    // order the service gave them.
    std::stable_sort(all.begin(), all.end(), NameBefore);

    Runtime::GameObject& container = GetGameObject();
    std::size_t filled = 0;
    for (const Statistic& statistic : all) {
        // The header takes child 0, so with two rows filled the third statistic goes to child 3.
        const std::size_t position = filled + 1;
        DebugStatisticDisplay* row = nullptr;
        if (position < container.ChildCount())
            row = container.GetChild(position)->GetComponent<DebugStatisticDisplay>();
        if (!row) {
            if (!rowFactory) {
                Runtime::PlatformLog::Error("DebugStatisticsDisplayContainer: no row template to copy for " +
                                            statistic.name);
                // Rows already filled stay; the statistics after this one are left out too.
                break;
            }
            row = &rowFactory(container);
        }
        row->SetStatistic(statistic);
        // Counted only once the row is set, because the clean-up below relies on it. With 3
        // statistics and 6 children it removes children 5 and 4, keeping the header and three
        // rows.
        ++filled;
    }
    // The rows past the last statistic's go, from the last one backwards.
    for (std::size_t count = container.ChildCount(); count > filled + 1; --count)
        Runtime::Destroy(*container.GetChild(count - 1));
}

void DebugStatisticsDisplayContainer::OnStatisticChange(const NotificationPtr& notification) {
    if (!notification || !notification->data) return;
    if (!notification->data->Find("statName") || !notification->data->Find("amount")) return;
    Statistic changed;
    try {
        changed.name = notification->GetString("statName");
        changed.amount = notification->GetLong("amount");
    } catch (const std::exception&) {
        // If reading either fact throws, the notification is dropped and the rows stay as they
        // were.
        return;
    }
    // A statistic that has no row yet is not added here; it appears at the next refill.
    for (DebugStatisticDisplay* row : Rows()) {
        if (row->statisticName() == changed.name) {
            row->SetStatistic(changed);
            return;
        }
    }
}

}  // namespace Tarnwick
