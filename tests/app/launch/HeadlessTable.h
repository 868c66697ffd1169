#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/launch/LaunchScenes.h"
#include "engine/ai/AiProfilesProvider.h"
#include "engine/ai/ContextValueFetcher.h"
#include "engine/ai/DataDrivenProcessor.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "engine/board/ISpadesPlayer.h"
#include "engine/players/SpadesDataDrivenPlayer.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "rules/conditions/IConditionSystem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/util/Random.h"
#include "table/GameController.h"
#include "ui/popups/PopupCanvasTemplates.h"

namespace AppTests {

// The computer in the player's own seat: it decides with a computer profile, and the game still counts
// the seat as the player's (its tricks, bids, scores, goals and league points).
class LocalComputerPlayer final : public Tarnwick::Spades::ISpadesPlayer, public Tarnwick::Spades::ISpadesLocalPlayer {
public:
    LocalComputerPlayer(std::int32_t seat, std::int32_t team, std::shared_ptr<Runtime::Random> random)
        : _brain(std::make_shared<Tarnwick::Spades::SpadesDataDrivenPlayer>(
              Tarnwick::SpadesAIDataContainer::GetData(
                  Tarnwick::Spades::AiProfilesProvider::emergencyFallbackProfileName),
              seat, team,
              std::make_unique<Tarnwick::Spades::DataDrivenProcessor>(
                  std::make_shared<Tarnwick::Spades::ContextValueFetcher>(Tarnwick::GameSystems::TryGet<IDebug>()),
                  Tarnwick::GameSystems::Get<Tarnwick::IConditionSystem>()),
              std::move(random))) {}

    std::int32_t seat() const override { return _brain->seat(); }
    std::int32_t team() const override { return _brain->team(); }
    Runtime::Task<std::int32_t> Bid(const std::vector<Tarnwick::Spades::Card>& hand, std::int32_t minimum,
                                    std::int32_t maximum, Tarnwick::ContextPtr context) override {
        return _brain->Bid(hand, minimum, maximum, std::move(context));
    }
    Runtime::Task<Tarnwick::Spades::Card> PlayCard(const std::vector<Tarnwick::Spades::Card>& hand,
                                                   const std::vector<Tarnwick::Spades::Card>& trick,
                                                   std::int32_t bidCommitment, std::int32_t tricksWon,
                                                   Tarnwick::ContextPtr context) override {
        return _brain->PlayCard(hand, trick, bidCommitment, tricksWon, std::move(context));
    }
    Runtime::Task<bool> PromptBlindRound() override { return _brain->PromptBlindRound(); }

private:
    std::shared_ptr<Tarnwick::Spades::SpadesDataDrivenPlayer> _brain;
};

// The shipped launch scene, and a game scene that holds the real game controller and its popup layers
// and nothing else: no card views, HUD or bidding screen, so nothing animates and a game takes a few
// hundred frames. The computer plays seat 0. The controller's events reach the rest of the game as at
// the full table (the bus, the awaitable listeners, the objective system's data events, the popups,
// which show and wait to be closed). `seed` is seat 0's random source; the other seats draw their own.
inline void RegisterHeadlessTableScenes(Runtime::SceneManager& scenes,
                                        Tarnwick::SceneManagement::Loading::LaunchScenes::Settings settings,
                                        std::uint64_t seed = 1) {
    using Tarnwick::SceneManagement::Loading::LaunchScenes;
    scenes.RegisterScene(LaunchScenes::LaunchSceneName, [settings = std::move(settings)](Runtime::Scene&) {
        LaunchScenes::CreateController(LaunchScenes::MakeFields(settings));
    });
    auto random = std::make_shared<Runtime::Random>(seed);
    scenes.RegisterScene(LaunchScenes::GameSceneName, [random](Runtime::Scene&) {
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& root = Runtime::GameObject::Create("GameTable");
        root.AddComponent<Runtime::Canvas>();
        auto& scaler = root.AddComponent<Runtime::CanvasScaler>();
        scaler.SetScaleMode(Runtime::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1080, 1920});
        // The table's popup layers: the results, rewards and league windows still show, and the player
        // closes them.
        auto& popups = Runtime::GameObject::Create("Popups", &root);
        popups.GetTransform().StretchToParent();
        Tarnwick::Spades::PopupCanvasTemplates::BuildPopupCanvases(popups);
        auto& controller =
            Runtime::GameObject::Create("GameController", &root).AddComponent<Tarnwick::Spades::GameController>();
        controller.localSeatPlayer = [random](std::int32_t seat, std::int32_t team) {
            return std::make_shared<LocalComputerPlayer>(seat, team, random);
        };
    });
}

}  // namespace AppTests
