/*
 * Fills and drives the round-over results table for two teams and switches it between a contracted
 * and an expanded form. ShowImpl does most of the work in order: it loads settings and the stored
 * form, takes rules and scores from the context, controller and model, starts the pointing hand
 * and the delayed toast, then applies one form silently. Later toggles go through the same
 * ExpandPopup and ContractPopup, which share `_isPopupExpanded` and write the choice to the
 * key-value store. The bag-penalty flag must be settled before a form is applied, because it
 * selects the expanded heights. DoDestroy undoes what showing started: observers, toast and
 * pointer.
 */
#include "hud/results/RoundOverPopup.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/rules/SpadesGameBoardConfig.h"
#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "hud/results/AutoTable.h"
#include "hud/results/IWinStreakBannerWidget.h"
#include "hud/results/ResultContextReads.h"
#include "meta/IOfflineLeague.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/GameController.h"
#include "ui/audio/AudioSystem.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/pointer/UIPointerController.h"
#include "ui/toasts/GenericToastPopup.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

namespace {

constexpr std::string_view WinStreakBannerAssetId = "Widget.WinStreakBanner";
constexpr float PointerScale = 0.75f;
constexpr double PointerFadeSeconds = 0.5;
constexpr double CtaPopSeconds = 0.3;

// An unset string gives an empty text without a table lookup, so the label it feeds goes blank.
std::string Localized(const LocalizedString& text, LocParameters arguments = {}) {
    if (text.IsEmpty()) return {};
    return LocalizationManager::Localize(text.TableEntryReference, arguments);
}

void SetText(const Runtime::Ref<Runtime::Text>& text, const std::string& value) {
    if (auto* component = text.Get()) component->SetText(value);
}

}  // namespace

// Every service is optional. A missing one leaves the matching fields at their defaults, and each
// remote read passes the current value as its fallback, so the result can be used whatever is
// registered.
RoundOverPopup::Settings RoundOverPopup::Settings::FromGameSystems() {
    Settings settings;
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    if (remote && remote->IsReady()) {
        settings.tableStyle = remote->GetVariable<std::string>(std::string(TableStyleVariable), settings.tableStyle);
        settings.pointerActive = remote->GetVariable<bool>("roundOver.pointer.active", settings.pointerActive);
        settings.pointerRoundsShown =
            remote->GetVariable<std::int32_t>("roundOver.pointer.roundsShown", settings.pointerRoundsShown);
        settings.pointerSpawnSeconds =
            remote->GetVariable<float>("roundOver.pointer.spawnTime", settings.pointerSpawnSeconds);
    }
    if (auto conditions = GameSystems::TryGet<IConditionSystem>()) {
        // With no game context the condition is evaluated against an empty one. If the evaluation
        // throws, the error is logged, the field keeps its default and the popup still shows.
        const ContextPtr gameContext = IUIHelper::Instance()->GameContext();
        const Context empty;
        try {
            settings.pointDoublerUnlocked =
                conditions->Evaluate(PointDoublerUnlockedCondition, gameContext ? *gameContext : empty);
        } catch (const std::exception& error) {
            Runtime::PlatformLog::Error(std::string(PopupId) + ": the condition \"" +
                                        std::string(PointDoublerUnlockedCondition) + "\" failed: " + error.what());
        }
    }
    if (auto statistics = GameSystems::TryGet<IStatistics>())
        settings.lifetimeRoundCount = statistics->Get(DelayedToastConfig::RoundsPlayedStatistic);
    // The multiplier must exceed 1: at 1 the banner stays off, at 2 it shows, provided the league
    // and its round-over widget are both active.
    if (auto league = GameSystems::TryGet<IOfflineLeague>())
        settings.showWinStreakBanner =
            league->IsActive() && league->IsStreakWidgetActiveRoundOver() && league->GetCurrentMultiplier() > 1;
    settings.toastSources = DelayedToastSources::FromGameSystems();
    return settings;
}

RoundOverPopup::~RoundOverPopup() = default;

// Gives the text of one cell. TotalPoints shows the total from before this round against the
// target: a previous total of 120 with a target of 500 reads "120 / 500", whatever the round
// brought. RowCount, or a value outside the enum, ends in the exception below.
std::string RoundOverPopup::ValueText(Row row, const TeamData& team, std::int32_t gameScoreTarget) {
    switch (row) {
        case TakesBids: return std::to_string(team.tricks) + " / " + std::to_string(team.bids);
        case RoundBags: return std::to_string(team.roundBags);
        case NilBonus: return std::to_string(team.nilBonus);
        case RoundPoints: return std::to_string(team.roundScore);
        case TotalBags: return std::to_string(team.totalBags);
        case BagsPenalty: return std::to_string(team.bagPenaltyScore);
        case TotalPoints: return std::to_string(team.previousTotalScore) + " / " + std::to_string(gameScoreTarget);
        case RowCount: break;
    }
    throw std::invalid_argument("RoundOverPopup::ValueText: no such row " + std::to_string(static_cast<int>(row)));
}

// --- Creation ---

void RoundOverPopup::ReadDefaultForm() {
    // Settings and default form are read once per popup object. A repeated show keeps the first
    // result.
    if (_settingsRead) return;
    _settingsRead = true;
    _settings = settingsSource ? settingsSource() : Settings::FromGameSystems();
    if (!Runtime::KeyValueStore::HasShared()) {
        Runtime::PlatformLog::Error(std::string(PopupId) + ": no key-value store; the table opens contracted");
        _defaultRoundOverExpanded = false;
        return;
    }
    const Runtime::IKeyValueStore& store = Runtime::KeyValueStore::Shared();
    if (store.HasKey(ExpandedPrefsKey)) {
        // Only a stored 1 means expanded; any other number opens the table contracted.
        _defaultRoundOverExpanded = store.GetInt(ExpandedPrefsKey) == 1;
        return;
    }
    // With no stored choice the table style decides, and the outcome is saved. Once the key
    // exists, a later change of the remote style no longer affects the form.
    _defaultRoundOverExpanded = _settings.tableStyle != SimplifiedTableStyle;
    PrefsManager::Save(ExpandedPrefsKey, static_cast<std::int32_t>(_defaultRoundOverExpanded ? 1 : 0));
}

// Both forms end here, also when ShowImpl applies the opening one, so the stored value follows the
// form last applied. Without a store the choice is dropped silently.
void RoundOverPopup::StoreForm(bool expanded) {
    if (!Runtime::KeyValueStore::HasShared()) return;
    const std::int32_t value = expanded ? 1 : 0;
    // In the store at once, for whatever reads it next; through the write queue as well, so that the
    // end of the frame saves it to disk rather than leaving it to the next write of something else.
    Runtime::KeyValueStore::Shared().SetInt(ExpandedPrefsKey, value);
    PrefsManager::Save(ExpandedPrefsKey, value);
}

// --- Show ---

void RoundOverPopup::ShowImpl() {
    // Comes first because Start and the rest of this method rely on `_settings` and the default
    // form.
    ReadDefaultForm();
    PopupBase::ShowImpl();
    PlaySound("roundOverShow");
    // Keeps a second show from registering the same observers twice; DoDestroy clears the flag.
    // The callbacks capture `this`, so they must be removed before the popup goes away.
    if (!_observing) {
        _observing = true;
        NotificationManager::AddObserver(std::string(PointDoublerOnboardNotification), *this,
                                         [this](const NotificationPtr&) {
                                             // The source does not exist until StartToast runs
                                             // further down, and a popup without a toast
                                             // controller never gets one.
                                             if (_roundOverToastCts) _roundOverToastCts->Cancel();
                                         });
        NotificationManager::AddObserver(std::string(PointDoublerUsedNotification), *this,
                                         [this](const NotificationPtr&) { OnPointDoublerUsed(); });
    }

    const ContextPtr context = CurrentContext();
    // A penalty target of 0 turns the row off; any other value turns it on and goes into the
    // label. Without a config, or with one of the wrong type, the flag stays as it was.
    if (const Value* configValue = context ? context->Find("config") : nullptr) {
        SpadesGameBoardConfig config;
        if (configValue->TryCast(config)) {
            if (config.BagPenaltyTarget() != 0) {
                EnableBagPenalty();
                SetText(rowLabelTexts[BagsPenalty], Localized(bagsPenaltyString, {config.BagPenaltyTarget()}));
            } else {
                DisableBagPenalty();
            }
        } else {
            Runtime::PlatformLog::Error(std::string(PopupId) + ": the context's \"config\" is a " +
                                        configValue->StoredTypeName() + ", not the rules record");
        }
    }
    std::int32_t round = 0;
    if (ResultContextReads::Read(context, "round", round, PopupId))
        SetText(headerText, Localized(headerString, {round}));

    // The rules in play are the controller's; a table shown without one falls back on what the event
    // or the model carries, so the totals never read "/ 0".
    if (GameController* controller = GameController::instance())
        _gameScoreTarget = controller->currentConfig.ScoreTarget();
    else if (!ResultContextReads::Read(context, "gameScoreTarget", _gameScoreTarget, PopupId))
        _gameScoreTarget = IUIHelper::Instance()->currentGameConfigData().scoreTarget;

    SetText(callbackButtonText, Localized(nextRoundString));
    // Indexed by Row, so the order here has to match the enum. The bags-penalty slot is null
    // because its label takes the penalty target as an argument and was set above; an entry here
    // would overwrite it.
    const std::array<const LocalizedString*, RowCount> labels{&takesBidsString,   &roundBagsString, &nilBonusString,
                                                              &roundPointsString, &totalBagsString, nullptr,
                                                              &totalPointsString};
    for (int row = 0; row < RowCount; ++row)
        if (labels[static_cast<std::size_t>(row)])
            SetText(rowLabelTexts[static_cast<std::size_t>(row)], Localized(*labels[static_cast<std::size_t>(row)]));

    const auto model = IUIHelper::Instance();
    const TeamData player = model->playerTeamData();
    const TeamData opponents = model->opponentTeamData();
    for (int row = 0; row < RowCount; ++row) {
        const auto index = static_cast<std::size_t>(row);
        SetText(leftValueTexts[index], ValueText(static_cast<Row>(row), player, _gameScoreTarget));
        SetText(rightValueTexts[index], ValueText(static_cast<Row>(row), opponents, _gameScoreTarget));
    }
    // The tickers get the old total and the round's points separately, for example 120, 45 and
    // 500. They need the score target, so they come after it has been resolved.
    if (leftScoreTicker) leftScoreTicker(player.previousTotalScore, player.roundScore, _gameScoreTarget);
    if (rightScoreTicker) rightScoreTicker(opponents.previousTotalScore, opponents.roundScore, _gameScoreTarget);

    // Started without waiting: the rest of the show goes on while the routine sits out its delay.
    PointingHandRoutine(_settings).Forget();
    StartToast(_settings);

    std::shared_ptr<ContextArray> seats;
    // Entry 0 belongs to the player's team and entry 1 to the opponents. A shorter array leaves
    // the missing side's context untouched.
    if (ResultContextReads::Read(context, "scoreContextBySeat", seats, PopupId) && seats) {
        if (seats->size() > 0) _playerTeamContext = (*seats)[0];
        if (seats->size() > 1) _opponentTeamContext = (*seats)[1];
    }

    // The opening form takes the same path as a toggle, so the details and size events fire on
    // show too; only the sound is left out.
    if (_defaultRoundOverExpanded)
        ExpandPopup(0, false);
    else
        ContractPopup(0, false);
}

Runtime::Task<> RoundOverPopup::Start() {
    onShow.Invoke();
    if (_settings.showWinStreakBanner) ShowWinStreakBanner();
    return {};
}

void RoundOverPopup::ShowWinStreakBanner() {
    // No container means no banner, without a log entry; a missing catalogue or instantiator is
    // logged.
    Runtime::GameObject* container = widgetContainer.Get();
    if (!container) return;
    auto catalogue = GameSystems::TryGet<GameAsset::IGameAssetData>();
    auto instantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    if (!catalogue || !instantiator) {
        Runtime::PlatformLog::Error(std::string(PopupId) + ": no asset catalogue or instantiator for " +
                                    std::string(WinStreakBannerAssetId));
        return;
    }
    const auto reference =
        catalogue->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, WinStreakBannerAssetId);
    if (!reference) return;
    Runtime::GameObject* banner = instantiator->Instantiate(reference, container).Get();
    if (!banner) return;
    // The interface is not itself the type searched for, so all components are walked and each one
    // implementing it is set up.
    for (Runtime::Component* component : banner->GetComponentsInChildren<Runtime::Component>(true))
        if (auto* widget = dynamic_cast<IWinStreakBannerWidget*>(component)) widget->SetupWidget();
}

// --- Forms ---

void RoundOverPopup::ToggleMoreInfo() {
    if (_isPopupExpanded)
        ContractPopup(ToggleSeconds, true);
    else
        ExpandPopup(ToggleSeconds, true);
}

// `animationDuration` drives only the arrow here. `onSizeChanged` comes last, when flag and store
// already hold the new form, though the height tween may still be running.
void RoundOverPopup::ExpandPopup(double animationDuration, bool playSound) {
    onMoreDetails.Invoke();
    if (playSound) PlaySound("moreDetails");
    SetRoundPointsSprite(false);
    SetText(moreInfoButtonText, Localized(lessDetailsString));
    if (auto* arrow = moreDetailsArrow.Get()) {
        // The earlier tween is killed so that two quick toggles don't leave two tweens turning the
        // arrow in opposite directions.
        _arrowTween.Kill();
        _arrowTween = Runtime::Tweens::LocalRotate(arrow->GetTransform(), {0, 0, 180}, animationDuration);
    }
    SetExpanded();
    _isPopupExpanded = true;
    StoreForm(true);
    onSizeChanged.Invoke();
}

void RoundOverPopup::ContractPopup(double animationDuration, bool playSound) {
    onLessDetails.Invoke();
    if (playSound) PlaySound("lessDetails");
    SetRoundPointsSprite(true);
    SetText(moreInfoButtonText, Localized(moreDetailsString));
    if (auto* arrow = moreDetailsArrow.Get()) {
        _arrowTween.Kill();
        _arrowTween = Runtime::Tweens::LocalRotate(arrow->GetTransform(), {0, 0, 0}, animationDuration);
    }
    SetContracted();
    // Contracting resizes with the caller's duration rather than through ResizeTo: the body's
    // height is tweened while the mask snaps to its contracted height at once.
    if (auto* body = popupParent.Get()) {
        Runtime::RectTransform& rect = body->GetTransform();
        _popupHeightTween.Kill();
        _popupHeightTween =
            Runtime::Tweens::SizeDelta(rect, {rect.SizeDelta().x, popupParentContractedHeight}, animationDuration);
        if (auto* mask = scoreBoardMask.Get()) {
            // A mask tween left over from expanding would otherwise overwrite the size set on the
            // next line.
            _maskTween.Kill();
            mask->GetTransform().SetSizeDelta({rect.GetRect().width, scoreBoardMaskContractedHeight});
        }
    }
    _isPopupExpanded = false;
    StoreForm(false);
    onSizeChanged.Invoke();
}

// RoundPoints and TotalPoints are missing from the lists here and in SetContracted because they
// stay visible in both forms. The heights depend on the penalty flag so that body and mask fit the
// rows shown.
void RoundOverPopup::SetExpanded() {
    for (Row row : {TakesBids, RoundBags, NilBonus, TotalBags}) SetRowShown(row, true);
    SetRowShown(BagsPenalty, _bagPenaltyEnabled);
    // The expanded form always opens over the same 0.2 s, whatever the caller asked for.
    if (_bagPenaltyEnabled)
        ResizeTo(popupParentExpandedHeightWithBagPenalty, scoreBoardMaskExpandedHeightWithBagPenalty, ToggleSeconds);
    else
        ResizeTo(popupParentExpandedHeight, scoreBoardMaskExpandedHeight, ToggleSeconds);
    // Runs after the rows were switched, so the layout works on the new set of visible rows.
    if (auto* table = autoTable.Get()) table->UpdateLayout();
}

void RoundOverPopup::SetContracted() {
    for (Row row : {TakesBids, RoundBags, NilBonus, TotalBags, BagsPenalty}) SetRowShown(row, false);
    if (auto* table = autoTable.Get()) table->UpdateLayout();
}

void RoundOverPopup::EnableBagPenalty() {
    // Kept even while contracted, so that a later expansion brings the row in.
    _bagPenaltyEnabled = true;
    // Only the expanded form shows the row.
    SetRowShown(BagsPenalty, _isPopupExpanded);
}

void RoundOverPopup::DisableBagPenalty() {
    _bagPenaltyEnabled = false;
    SetRowShown(BagsPenalty, false);
}

void RoundOverPopup::SetRowShown(Row row, bool shown) {
    // Cells are stored by column, then row, so one row is switched in both teams' columns and the
    // label column alike; unset cells are skipped.
    for (auto& column : cells)
        if (auto* cell = column[static_cast<std::size_t>(row)].Get()) cell->SetActive(shown);
}

// Contracted, the rows above RoundPoints are hidden and its cells form the top of the table, hence
// the rounded sprite. Expanded, the sprite is cleared.
void RoundOverPopup::SetRoundPointsSprite(bool rounded) {
    for (Column column : {Left, Right}) {
        Runtime::GameObject* cell = cells[static_cast<std::size_t>(column)][RoundPoints].Get();
        if (!cell) continue;
        if (auto* image = cell->GetComponent<Runtime::Image>()) image->SetSprite(rounded ? topRoundedSprite : nullptr);
    }
}

void RoundOverPopup::ResizeTo(float popupHeight, float maskHeight, double duration) {
    Runtime::GameObject* body = popupParent.Get();
    if (!body) return;
    Runtime::RectTransform& rect = body->GetTransform();
    _popupHeightTween.Kill();
    _popupHeightTween = Runtime::Tweens::SizeDelta(rect, {rect.SizeDelta().x, popupHeight}, duration);
    // The mask takes the body's laid-out width, which can differ from its size delta when the
    // anchors stretch.
    if (auto* mask = scoreBoardMask.Get()) {
        _maskTween.Kill();
        _maskTween = Runtime::Tweens::SizeDelta(mask->GetTransform(), {rect.GetRect().width, maskHeight}, duration);
    }
}

// --- Events ---

void RoundOverPopup::FireUI_ChangeEvent(const std::string& popupState) {
    NotificationManager::Post(this, std::string(UiChangeNotification),
                              MakeContext({{"uiElement", std::string("RoundOverPopup")}, {"uiState", popupState}}));
}

// Makes the button usable again and scales it to full size from wherever it stands; OutBack
// overshoots 1 slightly before settling.
void RoundOverPopup::OnPointDoublerUsed() {
    if (auto* button = ctaButtonComponent.Get()) {
        button->SetEnabled(true);
        button->SetInteractable(true);
    }
    if (auto* cta = ctaButton.Get()) {
        _ctaTween.Kill();
        _ctaTween = Runtime::Tweens::Scale(cta->GetTransform(), 1.0f, CtaPopSeconds).SetEase(Runtime::Ease::OutBack);
    }
}

void RoundOverPopup::ClosePopup() {
    // A call while the popup is already closing does nothing, so `onClose` isn't raised again.
    if (IsClosing()) return;
    if (_roundOverToastCts) _roundOverToastCts->Cancel();
    onClose.Invoke();
    CloseAsVoid();
}

void RoundOverPopup::DoDestroy() {
    if (_observing) {
        NotificationManager::RemoveObserver(this, PointDoublerOnboardNotification);
        NotificationManager::RemoveObserver(this, PointDoublerUsedNotification);
        _observing = false;
    }
    // Cancelled here as well, since a popup can be destroyed without passing through ClosePopup.
    if (_roundOverToastCts) _roundOverToastCts->Cancel();
    _pointer.reset();
}

// Knows three clip names; any other name, or a missing audio system, plays nothing.
void RoundOverPopup::PlaySound(std::string_view clip) const {
    AudioSystem* audio = AudioSystem::Instance();
    if (!audio) return;
    const GameAudioDB& sounds = audio->gameAudioDB;
    if (clip == "roundOverShow")
        audio->PlaySFX(sounds.roundOverShow, false);
    else if (clip == "moreDetails")
        audio->PlaySFX(sounds.moreDetails, false);
    else if (clip == "lessDetails")
        audio->PlaySFX(sounds.lessDetails, false);
}

// --- Routines ---

Runtime::Task<> RoundOverPopup::PointingHandRoutine(Settings settings) {
    // The hand is for players with few rounds behind them: with `pointerRoundsShown` at 3, a count
    // of 2 passes and 3 ends the routine. The settings come by value, so the coroutine keeps its
    // own copy across the wait.
    if (settings.lifetimeRoundCount >= settings.pointerRoundsShown || !settings.pointerActive ||
        settings.pointDoublerUnlocked)
        co_return;
    const auto delay = std::chrono::duration<double>(settings.pointerSpawnSeconds);
    auto wait = Runtime::Delay(std::chrono::duration_cast<std::chrono::nanoseconds>(delay));
    co_await wait;
    // Bound to the popup: a popup closed during the wait never comes back here.
    Runtime::GameObject* parent = footer.Get();
    // Looked up only after the wait, as footer and button may have gone in the meantime.
    Runtime::GameObject* cta = ctaButton.Get();
    if (!parent || !cta || IsClosing()) co_return;
    auto pointers = GameSystems::TryGet<IUIPointerManager>();
    if (!pointers) {
        Runtime::PlatformLog::Info("RoundOverPopup: no pointer manager, no hand points at the button");
        co_return;
    }
    // Spawned at the origin first, because the final position is worked out from the hand's own
    // transform.
    _pointer = pointers->SpawnPointerAnywhere(Runtime::Vector3{0, 0, 0}, parent->GetTransform());
    Runtime::RectTransform* hand = _pointer ? _pointer->PointerTransform() : nullptr;
    if (!hand) co_return;
    hand->SetLocalScale({PointerScale, PointerScale, PointerScale});
    hand->SetLocalPosition(UIPointerController::GetRightEdgeCenter(cta->GetTransform(), *hand));
    _pointer->RotatePointer({0, 0, 90});
    _pointer->MoveHandHorizontally();
    _pointer->FadePointerInTween(PointerFadeSeconds);
}

void RoundOverPopup::StartToast(const Settings& settings) {
    GenericToastPopup* toast = roundOverToastController.Get();
    if (!toast) return;
    // A fresh source for each show. Its token lets ClosePopup, DoDestroy and the onboarding
    // notification call off the toast during its delay.
    _roundOverToastCts = std::make_unique<Runtime::CancellationTokenSource>();
    toast->InitializeView(nullptr);
    // An empty `readBool` marks sources that were never filled in, for example by a custom
    // settings source; the whole set is then taken from the game systems.
    const DelayedToastSources sources =
        settings.toastSources.readBool ? settings.toastSources : DelayedToastSources::FromGameSystems();
    toast->ShowToastDelayed(_roundOverToastCts->Token(), DelayedToastConfig(DelayedToastConfig::RoundOver, sources));
}

}  // namespace Tarnwick::Spades
