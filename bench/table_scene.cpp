// The whole game table headless, per frame: 53 card views dealt into the four hands, the human's hand
// fanned with its playable cards hinted (the idle highlight pulsing), and an opponent's card always in
// flight between its hand and the trick. Update, tasks, tweens, shadows, layout and the draw list.

#include <benchmark/benchmark.h>

#include <chrono>

#include "runtime/scene/SceneManager.h"
#include "runtime/ui/UiSystem.h"
#include "table/cards/CardController.h"
#include "table/hand/CardAnimationController.h"
#include "tests/table/choreography/TableWorld.h"

namespace {

using ChoreographyTests::TableWorld;
using Tarnwick::Spades::CardAnimationController;
using Tarnwick::Spades::CardController;
using Tarnwick::Spades::Suit;

struct BusyTable {
    BusyTable() {
        world.Prepare();
        world.DealAndSettle();
        world.loop.GetManualClock().SetStep(std::chrono::microseconds(16667));
        {
            Runtime::SceneManager::AwakeDeferral deferral;
            hint = &Runtime::GameObject::Create("CardAnimationController").AddComponent<CardAnimationController>();
            hint->settingsSource = [] {
                return CardAnimationController::Settings{true, 0.1f, 1,
                                                         CardAnimationController::IdleHighLightVariableVariant};
            };
            hint->playerHandController = *world.hands[0];
        }
        auto& hand = *world.hands[0];
        for (const auto& card : hand.cards)
            if (card->Card().GetSuit() != Suit::Spade) hand.legalCards.push_back(card);
        Tarnwick::NotificationManager::Post(nullptr, CardAnimationController::ReadyNotification,
                                            Tarnwick::MakeContext({{"player", 0}}));
        flying = world.hands[1]->cards.front().Get();
        world.loop.RunFrames(30);
    }

    // The opponent's card flies to its trick slot and back, again and again.
    void Frame() {
        if (--framesToTurn <= 0) {
            if (towardsTrick) {
                world.choreographer->MoveCardToTrickArea(1, *world.hands[1], *world.trick, *flying, 0.4f, {});
            } else {
                world.choreographer->MoveCard(*world.trick, *world.hands[1], *flying, 0.4f, {}, false);
                flying->AnimateToPosition(world.hands[1]->PositionForCardAtIndex(0), 0.4f);
            }
            towardsTrick = !towardsTrick;
            framesToTurn = 30;
        }
        world.loop.RunFrames(1);
    }

    TableWorld world;
    CardAnimationController* hint = nullptr;
    CardController* flying = nullptr;
    bool towardsTrick = true;
    int framesToTurn = 0;
};

void BM_TableSceneFrame(benchmark::State& state) {
    BusyTable table;
    double remade = 0, walks = 0;
    for (auto _ : state) {
        table.Frame();
        const auto& stats = Runtime::UiSystem::Current().LastStats();
        remade += stats.vertexRebuilds;
        walks += stats.walked ? 1 : 0;
    }
    // What each frame draws, to show the whole table is in the measure, and what it made again.
    state.counters["drawCommands"] =
        static_cast<double>(Runtime::UiSystem::Current().GetDrawList().commands.size());
    state.counters["graphics"] = static_cast<double>(Runtime::UiSystem::Current().LastStats().graphics);
    state.counters["remadePerFrame"] = remade / static_cast<double>(state.iterations());
    state.counters["walksPerFrame"] = walks / static_cast<double>(state.iterations());
    state.counters["hintRunning"] = table.hint->CachedLegalCards().empty() ? 0 : 1;
    state.SetLabel("hand fanned, hint pulsing, a card in flight");
}
BENCHMARK(BM_TableSceneFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TableSceneIdleFrame(benchmark::State& state) {
    TableWorld world;
    world.Prepare();
    world.DealAndSettle();
    world.loop.RunFrames(60);
    for (auto _ : state) world.loop.RunFrames(1);
    state.SetLabel("a dealt table with nothing moving");
}
BENCHMARK(BM_TableSceneIdleFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
