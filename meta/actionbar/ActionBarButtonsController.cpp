/*
 * Builds the row of action-bar buttons from a remote list and runs the games bar that slides out
 * above it. Start launches Initialize, which parses the list, lets InstantiateButtons make the
 * buttons, stores the games bar's resting position and only then sets _initialized; until that
 * flag is set, taps and popup notifications leave the games bar alone. ToggleGamesBar opens the
 * bar and takes the card-play lock, and both it and CloseGamesBar close through MoveGamesBarDown,
 * whose finished move gives the lock back. _holdsPlayLock pairs each lock taken here with one
 * unlock.
 */
#include "meta/actionbar/ActionBarButtonsController.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "hud/effects/HudRemoteSettings.h"
#include "meta/actionbar/ActionBarIcon.h"
#include "runtime/core/Awaitables.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "table/CardSelectController.h"

namespace Tarnwick::Spades {

// One item that is not a string rejects the whole list, so a caller never gets half of it. An
// empty array is still a valid list: it gives an empty vector rather than nullopt, and Initialize
// then shows no buttons instead of the defaults.
std::optional<std::vector<std::string>> ActionBarButtonsController::ParseNameList(std::string_view text) {
    const std::optional<Runtime::OrderedJson> parsed = Runtime::JsonSerializer::TryParse(text);
    if (!parsed || !parsed->is_array()) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& item : *parsed) {
        if (!item.is_string()) return std::nullopt;
        std::string name = item.get<std::string>();
        // The search keeps the order of first appearance: ["Games","Tiers","Games"] gives Games,
        // Tiers. InstantiateButtons has no check for repeats of its own and relies on this one.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

void ActionBarButtonsController::Awake() {
    // Either service may be absent; InstantiateButtons needs both and makes no widgets without
    // them.
    _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
}

Runtime::Task<> ActionBarButtonsController::Start() {
    // Started here rather than on waking: a bar built in code has its fields set only after it woke.
    Initialize().Forget();
    NotificationManager::AddObserver(PopupOpenedNotification, *this,
                                     [this](const NotificationPtr& notification) { CloseGamesBar(notification); });
    NotificationManager::AddObserver(CardDealtNotification, *this,
                                     [this](const NotificationPtr& notification) { DisableGamesButton(notification); });
    NotificationManager::AddObserver(BiddingStartNotification, *this,
                                     [this](const NotificationPtr& notification) { EnableGamesButton(notification); });
    // Stays false when the bar is destroyed before it started, and OnDestroy then has no observers
    // to remove.
    _observing = true;
    return {};
}

void ActionBarButtonsController::OnDestroy() {
    if (_observing) NotificationManager::RemoveObserver(this);
    // A bar that goes in the middle of its move must not keep the hand locked.
    if (_holdsPlayLock) {
        _holdsPlayLock = false;
        CardSelectController::UnlockPlaying(CardSelectControllerLock::GamesBar);
    }
}

void ActionBarButtonsController::Log(const std::string& text, bool error) const {
    // The platform log is the fallback when no IDebug is registered; it takes no category, so the
    // text carries a prefix instead.
    if (auto debug = GameSystems::TryGet<IDebug>()) {
        if (error)
            debug->LogError(text, LogCategory);
        else
            debug->LogWarning(text, LogCategory);
        return;
    }
    if (error)
        Runtime::PlatformLog::Error("[ActionBar] " + text);
    else
        Runtime::PlatformLog::Warning("[ActionBar] " + text);
}

Runtime::Task<> ActionBarButtonsController::Initialize() {
    const std::string text = HudRemoteSettings::ReadString(ButtonsVariable, DefaultButtons);
    // The lambda holds its own copy of the text, so the pool thread shares no data with this
    // coroutine.
    auto parsing = Runtime::RunOnThreadPool([text] { return ParseNameList(text); });
    std::optional<std::vector<std::string>> names = co_await parsing;
    if (!names) {
        // A broken list must not leave the table without its buttons.
        Log(std::string("\"") + ButtonsVariable + "\" is not a JSON array of names: '" + text +
                "'; the default buttons are shown",
            true);
        names = ParseNameList(DefaultButtons);
    }
    // Must be filled before InstantiateButtons runs, which skips any button without an entry here.
    buttonLookup = {{ActionBarButtons::Games, gamesButtonKey},     {ActionBarButtons::Goals, goalsButtonKey},
                    {ActionBarButtons::NewGame, newGameButtonKey}, {ActionBarButtons::Tiers, tiersButtonKey},
                    {ActionBarButtons::Rings, ringsButtonKey},     {ActionBarButtons::Leagues, leaguesButtonKey},
                    {ActionBarButtons::Calendar, calendarButtonKey}};
    auto creating = InstantiateButtons(std::move(*names));
    co_await creating;
    // The open position that both slides are measured from. It can be read this late because the
    // bar cannot move while _initialized is false, however many frames the row takes.
    if (auto* bar = gamesBar.Get()) originalPosition = bar->GetTransform().LocalPosition();
    _initialized = true;
}

Runtime::Task<> ActionBarButtonsController::InstantiateButtons(std::vector<std::string> buttonNames) {
    // Counts the recognised names, not the entries read: with a maximum of 5 and one unknown name
    // among the first six, all six are read and five slots are used. Skipped names cost neither a
    // slot nor a frame.
    std::int32_t count = 0;
    for (const std::string& name : buttonNames) {
        if (count >= maximumButtons) break;
        const std::optional<ActionBarButtons> button = Runtime::EnumNamed<ActionBarButtons>(name);
        if (!button) {
            Log("\"" + name + "\" is no action-bar button; skipped", false);
            continue;
        }
        const auto found = buttonLookup.find(*button);
        if (found == buttonLookup.end()) continue;
        Runtime::GameObject* container = buttonsContainer ? &buttonsContainer.Get()->GetGameObject() : nullptr;
        Runtime::Ref<Runtime::GameObject> widget;
        if (_gameAssetDataHolder && _assetInstantiator) {
            auto reference =
                _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, found->second);
            widget = _assetInstantiator->InstantiateLocal(reference, container);
        }
        // Without a widget there is no entry in _buttons and no callback, yet the name still uses
        // up its slot and its frame.
        if (auto* object = widget.Get()) {
            _buttons.push_back(widget);
            if (onButtonCreated) onButtonCreated(*button, *object);
            if (*button == ActionBarButtons::Games) {
                gamesButtonInstance = object->GetComponent<ActionBarIcon>();
                // The templates' frame puts the Button on a child panel, not on the root, hence
                // the search through the children.
                if (auto* click = object->GetComponentInChildren<Runtime::Button>(true))
                    click->OnClick().Subscribe(*this, [this] { ToggleGamesBar(); });
            }
        }
        co_await Runtime::NextFrame();
        ++count;
    }
}

void ActionBarButtonsController::ToggleGamesBar() {
    auto* bar = gamesBar.Get();
    if (bar == nullptr || !_initialized) return;
    // Checked before ActiveSelf, because the bar stays active during its closing slide and would
    // otherwise be taken for an open one.
    if (_moveTween.IsActive()) return;
    if (bar->ActiveSelf()) {
        MoveGamesBarDown();
        return;
    }
    if (!_holdsPlayLock) {
        _holdsPlayLock = true;
        CardSelectController::LockPlaying(CardSelectControllerLock::GamesBar);
    }
    bar->SetActive(true);
    auto& transform = bar->GetTransform();
    // Starts moveAmount below the resting place: with a resting y of 200 and an amount of 50 it
    // rises from 150 to 200 while it fades in.
    transform.SetLocalPosition({originalPosition.x, originalPosition.y - moveAmount, originalPosition.z});
    // A fade longer than the move may still be running from the last closing.
    _fadeTween.Kill();
    auto& group = bar->GetOrAddComponent<Runtime::CanvasGroup>();
    group.SetAlpha(0);
    _closing = false;
    _moveTween = Runtime::Tweens::LocalMoveY(transform, originalPosition.y, moveDuration);
    _fadeTween = Runtime::Tweens::Fade(group, 1.0f, fadeDuration);
}

void ActionBarButtonsController::CloseGamesBar(const NotificationPtr&) {
    auto* bar = gamesBar.Get();
    if (bar == nullptr || !_initialized || !bar->ActiveSelf()) return;
    // A closing move under way is left to finish. Restarting it for each popup would put off the
    // unlock that waits at its end. An opening move is not spared and turns round.
    if (_closing && _moveTween.IsActive()) return;
    MoveGamesBarDown();
}

// Slides down from wherever the bar is now, so a half-opened bar does not jump. The old tweens are
// killed first, as two of them would otherwise drive the same position and alpha.
void ActionBarButtonsController::MoveGamesBarDown() {
    auto* bar = gamesBar.Get();
    if (bar == nullptr) return;
    _moveTween.Kill();
    _fadeTween.Kill();
    _closing = true;
    auto& group = bar->GetOrAddComponent<Runtime::CanvasGroup>();
    _fadeTween = Runtime::Tweens::Fade(group, 0.0f, fadeDuration);
    _moveTween = Runtime::Tweens::LocalMoveY(bar->GetTransform(), originalPosition.y - moveAmount, moveDuration)
                     .SetOwner(*this)
                     .OnComplete([this] {
                         // The bar is hidden and card play released only here, after the move, so
                         // the hand stays locked while the bar is still sliding. The flag is
                         // cleared before unlocking, which keeps OnDestroy from unlocking a second
                         // time.
                         _closing = false;
                         if (_holdsPlayLock) {
                             _holdsPlayLock = false;
                             CardSelectController::UnlockPlaying(CardSelectControllerLock::GamesBar);
                         }
                         if (auto* closed = gamesBar.Get()) closed->SetActive(false);
                     });
}

void ActionBarButtonsController::EnableGamesButton(const NotificationPtr&) {
    if (auto* icon = gamesButtonInstance.Get()) icon->ToggleConditionalState(true);
}

void ActionBarButtonsController::DisableGamesButton(const NotificationPtr&) {
    if (auto* icon = gamesButtonInstance.Get()) icon->ToggleConditionalState(false);
}

}  // namespace Tarnwick::Spades
