/*
 * Drives the league sample: it loads the services, listens for league notifications and keeps the
 * tier rows in step with the league. Start must finish loading before it subscribes and draws for
 * the first time. The button methods change the league and then call VisuallyUpdateLeagues, which
 * picks the background colour and passes each shown tier to a row widget's Populate. Rows and
 * lines are reused by position, created when short and destroyed when left over.
 */
#include "devtools/samples/OfflineLeagueSampleScene.h"

#include <exception>
#include <string>

#include <fmt/format.h>

#include "devtools/overlays/ValueFetcherEngineDebug.h"
#include "devtools/samples/CoreGameSystems.h"
#include "devtools/samples/display/GenericDisplayable.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "meta/league/OfflineLeague.h"
#include "rules/data/IGameData.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Image.h"

namespace Tarnwick::Sample {

namespace {

// The generic display asset of the row of that name, silently none.
std::shared_ptr<const GenericDisplayData> DisplayOf(const std::string& name) {
    // Gives null when the data service is absent, the name is empty or no row is found, so callers
    // need a fallback for the icon and title.
    auto gameData = GameSystems::TryGet<IGameData>();
    std::shared_ptr<const EngineDisplayData> row;
    if (!gameData || name.empty() || !gameData->TryGetData<EngineDisplayData>(name, row) || !row) return nullptr;
    return row->scriptableObject.As<GenericDisplayData>();
}

}  // namespace

void OfflineLeagueSampleLeagueWidget::Populate(const OfflineLeagueTier& tier,
                                               const std::vector<OfflineLeagueParticipant>& participants) {
    if (leagueDisplayable) {
        if (auto display = DisplayOf(tier.name))
            leagueDisplayable->Set(display->displayName, tier.name, display->icon);
        else
            leagueDisplayable->Set(tier.name, tier.name, nullptr);
    }
    // Without a container the heading above is still filled; only the participant lines are
    // skipped.
    Runtime::GameObject* lines = layoutGroupTransform.Get();
    if (!lines) return;
    for (std::size_t i = 0; i < participants.size(); ++i) {
        const auto& participant = participants[i];
        // The participant's text serves as both title and description; the display data adds
        // nothing but the icon.
        const std::string text = participant.ToString();
        auto display = DisplayOf(participant.displayDataName);
        Spades::GenericDisplayable* line = nullptr;
        if (i < lines->ChildCount()) line = lines->GetChild(i)->GetComponent<Spades::GenericDisplayable>();
        if (!line && templateParticipant) line = &templateParticipant(*lines);
        if (line) line->Set(text, text, display ? display->icon : nullptr);
    }
    // Counts down so that the indexes still to come stay valid. With 5 lines and 3 participants,
    // children 4 and 3 go.
    for (std::size_t i = lines->ChildCount(); i > participants.size(); --i) Runtime::Destroy(*lines->GetChild(i - 1));
}

std::shared_ptr<OfflineLeague> OfflineLeagueSampleScene::League() const {
    // Null when no league service is installed and also when the installed one is not an
    // OfflineLeague, so callers test the result.
    return std::dynamic_pointer_cast<OfflineLeague>(GameSystems::TryGet<IOfflineLeague>());
}

Runtime::Task<> OfflineLeagueSampleScene::Start() {
    try {
        auto load = CoreGameSystems::LoadAndInstall(std::make_shared<ValueFetcherEngineDebug>());
        co_await load;
    } catch (const std::exception& e) {
        // Stopping here leaves no observer registered and `_loaded` false.
        Runtime::PlatformLog::Error(std::string("The league sample could not load its services: ") + e.what());
        co_return;
    }
    // `_observer` is only an identity: its number is never read. The four registrations below
    // share it, and OnDestroy hands the same token back to remove them.
    const std::weak_ptr<int> owner = _observer;
    auto refresh = [self = Runtime::Ref<OfflineLeagueSampleScene>(this)](const NotificationPtr&) {
        if (self) self->VisuallyUpdateLeagues();
    };
    NotificationManager::AddObserver("OfflineLeaguePlayerRankUp", owner, refresh);
    NotificationManager::AddObserver("OfflineLeaguePlayerRankDown", owner, refresh);
    NotificationManager::AddObserver(
        "OfflineLeagueStarted", owner, [self = Runtime::Ref<OfflineLeagueSampleScene>(this)](const NotificationPtr&) {
            if (!self) return;
            if (auto league = self->League())
                Runtime::PlatformLog::Info("Offline League Started! Next automatic update: " +
                                           league->GetNextAutomaticUpdate());
            self->VisuallyUpdateLeagues();
        });
    NotificationManager::AddObserver(
        "OfflineLeagueClosed", owner, [self = Runtime::Ref<OfflineLeagueSampleScene>(this)](const NotificationPtr&) {
            if (!self) return;
            // Set here as well because the redraw returns before touching the colour if it finds
            // no league or no row container.
            if (self->backgroundImage) self->backgroundImage->SetColor(self->closedColor);
            self->VisuallyUpdateLeagues();
        });
    // Set after the subscriptions, so IsLoaded never reports true while the observers are still
    // missing.
    _loaded = true;
    VisuallyUpdateLeagues();
}

void OfflineLeagueSampleScene::OnDestroy() { NotificationManager::RemoveObserver(_observer); }

void OfflineLeagueSampleScene::VisuallyUpdateLeagues() {
    auto league = League();
    Runtime::GameObject* rows = layoutGroup.Get();
    if (!league || !rows) return;
    if (!league->IsActive()) {
        if (backgroundImage) backgroundImage->SetColor(closedColor);
        // Without a league no row stays: the first (the template) is hidden, the others go.
        if (rows->ChildCount() > 0) rows->GetChild(0)->SetActive(false);
        for (std::size_t i = rows->ChildCount(); i > 1; --i) Runtime::Destroy(*rows->GetChild(i - 1));
        return;
    }
    // An active league whose time has run out keeps its rows but shows the closed colour.
    if (backgroundImage)
        backgroundImage->SetColor(league->GetTimeRemaining().TotalMilliseconds() > 0 ? startedColor : closedColor);
    // Undoes the hiding done while the league was inactive, since row 0 is reused for the first
    // tier.
    if (rows->ChildCount() > 0) rows->GetChild(0)->SetActive(true);
    std::size_t filled = 0;
    for (const auto& tier : league->GetLeagueTiers()) {
        // Stops at the first locked tier, so the result depends on the order of the list: with
        // tiers 1 and 2 open and 3 locked, two rows are filled and nothing after 3 is looked at.
        if (tier.isLocked) break;
        OfflineLeagueSampleLeagueWidget* row = nullptr;
        if (filled < rows->ChildCount()) row = rows->GetChild(filled)->GetComponent<OfflineLeagueSampleLeagueWidget>();
        if (!row && leagueTemplate) row = &leagueTemplate(*rows);
        if (!row) break;
        row->Populate(tier, league->GetParticipants(tier.number));
        ++filled;
    }
    // Row 0 survives even when no tier was filled. With 4 rows and 2 filled, children 3 and 2 go;
    // with none filled, 3, 2 and 1 go.
    for (std::size_t i = rows->ChildCount(); i > std::max<std::size_t>(filled, 1); --i)
        Runtime::Destroy(*rows->GetChild(i - 1));
}

void OfflineLeagueSampleScene::AddDays(float days) {
    auto league = League();
    if (!league) return;
    league->AdvanceDays(days);
    Runtime::PlatformLog::Info(
        fmt::format("Days added to OfflineLeague +{}, next automatic update: {}", days, league->GetNextAutomaticUpdate()));
    VisuallyUpdateLeagues();
}

void OfflineLeagueSampleScene::AddScore(int score) {
    auto league = League();
    if (!league) return;
    // Points need a running league, so the first press starts one under the sample player's name
    // and then adds the score to it.
    if (!league->IsActive()) league->StartLeague(playerName, playerDisplayDataName);
    league->AddPlayerScore(score);
    // Redraws directly because the observers cover only rank changes, start and close, and a score
    // can change without any of these.
    VisuallyUpdateLeagues();
}

void OfflineLeagueSampleScene::ScoreForBots() {
    // Does not start a league, unlike AddScore.
    if (auto league = League()) league->CalculateBotProgression();
    VisuallyUpdateLeagues();
}

void OfflineLeagueSampleScene::ResetAll() {
    if (auto league = League()) league->ResetAll();
    VisuallyUpdateLeagues();
}

}  // namespace Tarnwick::Sample
