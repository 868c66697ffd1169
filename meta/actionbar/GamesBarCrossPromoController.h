#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/util/EnumNames.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::GameAsset {
class IAssetInstantiator;
class IGameAssetData;
}  // namespace Tarnwick::GameAsset

namespace Tarnwick::Spades {

// The games bar's buttons: one per game of our studio that the bar promotes. Which of them show, and in
// which order, is a remote list of their codes; the buttons are made one per frame.
class GamesBarCrossPromoController : public Runtime::Component {
public:
    // Each member is the short code of one of our other games: Lanternfall Solitaire, Quillmere Gin and
    // Bramblecourt Hearts.
    enum class CrossPromoGames { LSOL = 0, QGIN = 1, BHRT = 2 };

    static constexpr const char* ButtonsVariable = "actionBar.CrossPromoGames.buttons";
    static constexpr const char* DefaultButtons = R"(["LSOL","BHRT"])";
    static constexpr const char* LogCategory = "ActionBar";
    static constexpr const char* WidgetIdPrefix = "Widget.CrossPromoGame.";

    // The install links, through our attribution service; the first also names its game's deep link.
    static constexpr const char* lanternfallSolitaireUrl =
        "https://links.tarnwick-games.example/lanternfall-solitaire?media_source=Cross_sale"
        "&channel=CrossPromoActionBar&campaign=spades_to_lanternfall&deep_link=lanternfall%3A%2F%2Fopen";
    static constexpr const char* quillmereGinUrl =
        "https://links.tarnwick-games.example/quillmere-gin?media_source=Cross_sale"
        "&channel=CrossPromoActionBar&campaign=spades_to_quillmere";
    static constexpr const char* bramblecourtHeartsUrl =
        "https://links.tarnwick-games.example/bramblecourt-hearts?media_source=Cross_sale"
        "&channel=CrossPromoActionBar&campaign=spades_to_bramblecourt";

    static constexpr const char* lanternfallSolitaireKey = "Widget.CrossPromoGame.LSOL";
    static constexpr const char* quillmereGinKey = "Widget.CrossPromoGame.QGIN";
    static constexpr const char* bramblecourtHeartsKey = "Widget.CrossPromoGame.BHRT";

    // Template values.
    RectRef buttonsContainer;
    std::int32_t maximumButtons = 3;

    // At run time.
    std::map<CrossPromoGames, std::string> buttonLookup;

    Runtime::Task<> Initialize();
    Runtime::Task<> InstantiateButtons(std::vector<std::string> buttonNames);

    // The install link of `game`; std::invalid_argument "No URL defined for game: <value>" for a value
    // that is no game.
    static std::string GetURLForGame(CrossPromoGames game);

    bool IsInitialized() const { return _initialized; }
    const std::vector<Runtime::Ref<Runtime::GameObject>>& Buttons() const { return _buttons; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    void Log(const std::string& text, bool error) const;

    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
    std::vector<Runtime::Ref<Runtime::GameObject>> _buttons;
    bool _initialized = false;
};

// On each of the games bar's buttons: a tap reports the game on the bus and opens its install link.
class CrossPromoGame : public Runtime::Component {
public:
    static constexpr const char* TapNotification = "ActionButtonTapGames";
    static constexpr const char* GameKey = "actionButtonIdGame";

    // Template value: the game of this button (the link is looked up from it).
    GamesBarCrossPromoController::CrossPromoGames gameURL = GamesBarCrossPromoController::CrossPromoGames::LSOL;

    // The click of the button: the notification first, then the link.
    void HandleClick();
    void PostNotification();
};

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::GamesBarCrossPromoController::CrossPromoGames,
                   "Tarnwick.Spades.GamesBarCrossPromoController.CrossPromoGames", LSOL, QGIN, BHRT)
