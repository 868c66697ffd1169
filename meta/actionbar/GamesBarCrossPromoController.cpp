/*
 * Fills the games bar with promotion buttons and answers their taps. Start launches Initialize,
 * which reads a remote list of game codes and parses it on the thread pool. InstantiateButtons
 * then turns the codes into widgets with the services fetched in Awake, finding each widget id in
 * buttonLookup, so that map has to be filled first. On a tap, HandleClick posts a notification and
 * then opens the link that GetURLForGame picks.
 */
#include "meta/actionbar/GamesBarCrossPromoController.h"

#include <stdexcept>
#include <utility>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "hud/effects/HudRemoteSettings.h"
#include "meta/actionbar/ActionBarButtonsController.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/UrlOpener.h"
#include "runtime/scene/RectTransform.h"

namespace Tarnwick::Spades {

std::string GamesBarCrossPromoController::GetURLForGame(CrossPromoGames game) {
    switch (game) {
        case CrossPromoGames::LSOL:
            return lanternfallSolitaireUrl;
        case CrossPromoGames::QGIN:
            return quillmereGinUrl;
        case CrossPromoGames::BHRT:
            return bramblecourtHeartsUrl;
    }
    // The switch has no default, so an enumerator added without its own case ends up here too.
    throw std::invalid_argument("No URL defined for game: " + std::to_string(static_cast<int>(game)));
}

void GamesBarCrossPromoController::Awake() {
    _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
}

Runtime::Task<> GamesBarCrossPromoController::Start() {
    // Started here rather than on waking: a bar built in code has its fields set only after it woke.
    Initialize().Forget();
    // Start is no coroutine: it returns an empty task, so awaiting it does not wait for the
    // buttons. IsInitialized tells when they are done.
    return {};
}

void GamesBarCrossPromoController::Log(const std::string& text, bool error) const {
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

Runtime::Task<> GamesBarCrossPromoController::Initialize() {
    // The lambda below takes its own copy of the text, as this one is still needed for the error
    // message.
    const std::string text = HudRemoteSettings::ReadString(ButtonsVariable, DefaultButtons);
    auto parsing = Runtime::RunOnThreadPool([text] { return ActionBarButtonsController::ParseNameList(text); });
    std::optional<std::vector<std::string>> names = co_await parsing;
    buttonLookup = {{CrossPromoGames::LSOL, lanternfallSolitaireKey},
                    {CrossPromoGames::QGIN, quillmereGinKey},
                    {CrossPromoGames::BHRT, bramblecourtHeartsKey}};
    if (!names) {
        Log(std::string("\"") + ButtonsVariable + "\" is not a JSON array of names: '" + text +
                "'; the games bar stays empty",
            true);
        // An unreadable list also counts as initialized, just with no buttons.
        _initialized = true;
        co_return;
    }
    auto creating = InstantiateButtons(std::move(*names));
    co_await creating;
    _initialized = true;
}

// The names are taken by value so that they live in the coroutine while it waits between frames.
Runtime::Task<> GamesBarCrossPromoController::InstantiateButtons(std::vector<std::string> buttonNames) {
    std::int32_t count = 0;
    for (const std::string& name : buttonNames) {
        // Unknown codes take no slot: with a maximum of 3, the list LSOL, XXXX, QGIN, BHRT still
        // yields all three games. A code listed twice is made twice.
        if (count >= maximumButtons) break;
        const std::optional<CrossPromoGames> game = Runtime::EnumNamed<CrossPromoGames>(name);
        if (!game) {
            Log("\"" + name + "\" is no promoted game; skipped", false);
            continue;
        }
        const auto found = buttonLookup.find(*game);
        if (found == buttonLookup.end()) continue;
        Runtime::GameObject* container = buttonsContainer ? &buttonsContainer.Get()->GetGameObject() : nullptr;
        if (_gameAssetDataHolder && _assetInstantiator) {
            auto reference =
                _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, found->second);
            auto widget = _assetInstantiator->InstantiateLocal(reference, container);
            if (widget.Get() != nullptr) _buttons.push_back(widget);
        }
        ++count;
        // This wait follows the last button too, so _initialized turns true only after one more
        // frame.
        co_await Runtime::NextFrame();
    }
}

void CrossPromoGame::HandleClick() {
    PostNotification();
    // A button whose game has no link fails here, after the tap was reported, and opens nothing.
    const std::string url = GamesBarCrossPromoController::GetURLForGame(gameURL);
    Runtime::UrlOpener::Open(url);
}

// Sends the game's registered name, such as QGIN, rather than its number.
void CrossPromoGame::PostNotification() {
    auto data = Notification::Parameters(GameKey, Runtime::EnumToString(gameURL));
    NotificationManager::Post(&GetGameObject(), TapNotification, std::move(data));
}

}  // namespace Tarnwick::Spades
