/*
 * Turns a hand-kept list of debug operations into a page of buttons, and holds the operations
 * themselves. Building filters and sorts the list, moves it into debugMethods and gives each
 * button the index of its entry, so that vector must keep its order while the buttons live. A
 * press runs the stored call, which posts a notification, asks a game service for something or
 * writes to the log. Services are looked up at the press, so the page can be built before they
 * run. A second component shows one profile statistic chosen from a dropdown.
 */
#include "devtools/console/GeneralCallsDebugTab.h"

#include <algorithm>

#include "foundation/assets/GameAssetType.h"
#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ObjectPool.h"
#include "meta/profile/PlayerProfileStatTextPopulator.h"
#include "meta/profile/PlayerProfileStatistics.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/LayoutRebuilder.h"
#include "runtime/ui/Text.h"
#include "services/ads/InterstitialPlacements.h"
#include "table/GameController.h"
#include "ui/audio/AudioSystem.h"
#include "ui/popups/PopupManager.h"
#include "ui/tooltips/ToolTipStyle_Emoji.h"
#include "ui/tooltips/ToolTipSystem.h"

namespace Tarnwick::Spades::DebugConsole {

namespace {

void Console(std::string_view line) { Runtime::PlatformLog::Info(line); }

}  // namespace

// An operation gets a button only if it is added here and GeneralDebugAttributes returns a marker
// for its name; declaring the method is not enough.
std::vector<DebugAction> GeneralCallsDebugTab::Actions() {
    // C++ keeps no list of a class's operations: the page names its own, in the order they are declared.
    std::vector<DebugAction> actions;
    // One name serves three purposes: the entry's name, its signature text and the key of the
    // marker lookup. "TestActionCall" gives the signature "void TestActionCall()". The spelling
    // must therefore match what GeneralDebugAttributes expects. The stored call captures this
    // page, so an action must not be run after the page is destroyed.
    const auto add = [&](const char* name, void (GeneralCallsDebugTab::*operation)()) {
        actions.push_back({name, std::string("void ") + name + "()", GeneralDebugAttributes(name),
                           [this, operation] { (this->*operation)(); }});
    };
    add("TestActionCall", &GeneralCallsDebugTab::TestActionCall);
    add("TestEmojisRemoveObjectsFromPool", &GeneralCallsDebugTab::TestEmojisRemoveObjectsFromPool);
    add("TestBidChangeCondition", &GeneralCallsDebugTab::TestBidChangeCondition);
    add("TestAssetHolderLoad", &GeneralCallsDebugTab::TestAssetHolderLoad);
    add("TestChangeBidStatisticIncrementEventAction", &GeneralCallsDebugTab::TestChangeBidStatisticIncrementEventAction);
    add("SendRvRewardRequestEvent", &GeneralCallsDebugTab::SendRvRewardRequestEvent);
    add("ShowChangeBidButton", &GeneralCallsDebugTab::ShowChangeBidButton);
    add("HideChangeBidButton", &GeneralCallsDebugTab::HideChangeBidButton);
    add("LogMobileAudioSettings", &GeneralCallsDebugTab::LogMobileAudioSettings);
    add("ShowAdByRequestButton_BeforeRoundOver", &GeneralCallsDebugTab::ShowAdByRequestButton_BeforeRoundOver);
    add("ShowAdByRequestButton_OverGameOver", &GeneralCallsDebugTab::ShowAdByRequestButton_OverGameOver);
    add("ShowAdByRequestButton_ActionBarNewGame", &GeneralCallsDebugTab::ShowAdByRequestButton_ActionBarNewGame);
    add("ShowAdByRequestButton_OverRoundOver", &GeneralCallsDebugTab::ShowAdByRequestButton_OverRoundOver);
    add("ShowAdByRequestButton_RoundOverDismiss", &GeneralCallsDebugTab::ShowAdByRequestButton_RoundOverDismiss);
    add("ShowAdByRequestButton_DailyCalendar", &GeneralCallsDebugTab::ShowAdByRequestButton_DailyCalendar);
    add("ShowAdByRequestButton_DailyCalendarOnboarding",
        &GeneralCallsDebugTab::ShowAdByRequestButton_DailyCalendarOnboarding);
    add("SendRewardedVideoCompleted", &GeneralCallsDebugTab::SendRewardedVideoCompleted);
    add("ShowChangeBidPopup", &GeneralCallsDebugTab::ShowChangeBidPopup);
    return actions;
}

Runtime::Task<> GeneralCallsDebugTab::Start() {
    BuildButtons();
    return {};
}

// Builds the buttons at most once. _built is set only when the content object and the button
// template are both present, so a call made too early changes nothing and can be repeated later.
void GeneralCallsDebugTab::BuildButtons() {
    Runtime::GameObject* content = contentButtonTransform.Get();
    if (_built || !content || !buttonObjectTemplate) return;
    _built = true;
    // The layout is computed once, at the end, not once per button.
    auto* fitter = content->GetComponent<Runtime::ContentSizeFitter>();
    if (fitter) fitter->SetEnabled(false);
    std::vector<DebugAction> actions = Actions();
    // Entries without a marker are dropped here and get no button; the rest keep their order.
    actions.erase(std::remove_if(actions.begin(), actions.end(), [](const DebugAction& a) { return !a.marker; }),
                  actions.end());
    // The stable sort keeps entries that compare equal in the order in which Actions lists them.
    std::stable_sort(actions.begin(), actions.end(), [](const DebugAction& a, const DebugAction& b) {
        return GeneralDebugAttributesComparer::Compare(a, b) < 0;
    });
    for (DebugAction& action : actions) {
        Console("Attributes" + action.signature);
        // Taken before the push, the size is the position the new entry will have: 0 for the
        // first, 1 for the second. The click handler keeps this index and not a pointer, because
        // the vector may move its entries as it grows.
        const std::size_t index = debugMethods.size();
        // The caption must be read before the action is moved from on the next line.
        const std::string caption = action.Caption();
        debugMethods.push_back(std::move(action));
        auto& button = Runtime::GameObject::Create(caption, content);
        // The template fills the new object first; the text and the button searched for below are
        // expected to come from it. If either is absent, that step is skipped and the object stays
        // on the page.
        buttonObjectTemplate(button);
        if (auto* text = button.GetComponentInChildren<Runtime::Text>(true)) text->SetText(caption);
        // Set after the template has run, so a scale the template applied does not remain.
        button.GetTransform().SetLocalScale({1, 1, 1});
        if (auto* pressed = button.GetComponentInChildren<Runtime::Button>(true))
            pressed->OnClick().Subscribe(button, [this, index] {
                if (index < debugMethods.size() && debugMethods[index].call) debugMethods[index].call();
            });
    }
    // The fitter is switched back on before the forced rebuild, so that this one pass already
    // sizes the content to all the new buttons.
    if (fitter) fitter->SetEnabled(true);
    Runtime::LayoutRebuilder::ForceRebuildLayoutImmediate(content->GetTransform());
}

// --- The actions ---------------------------------------------------------------------------------------------

void GeneralCallsDebugTab::TestActionCall() { Console("Test Action"); }

// The test waits for two seconds, so it runs on as a task of its own and the button press returns
// at once.
void GeneralCallsDebugTab::TestEmojisRemoveObjectsFromPool() { RunEmojiPoolTest().Forget(); }

// Takes one emoji tooltip from the pool, holds it for two seconds and then has the pool remove it.
// The coroutine's frame keeps the entry alive across the wait. The registration check comes first,
// so the pool is not asked for a type it does not know.
Runtime::Task<> GeneralCallsDebugTab::RunEmojiPoolTest() {
    using Entry = PooledToolTip<ToolTipStyle_Emoji>;
    if (!ObjectPool::IsRegistered<Entry>()) {
        Console("No emoji tooltip pool is registered: the table's tooltips are not running");
        co_return;
    }
    std::shared_ptr<Entry> taken = ObjectPool::GetPooledObject<Entry>();
    auto wait = Runtime::Delay(2000);
    co_await wait;
    ObjectPool::RemoveObjectFromPool(taken);
    Console("Removed emoji from object pool");
}

// Only a condition that holds is reported. A false result and a missing condition system both end
// without a further line, so silence alone does not tell them apart.
void GeneralCallsDebugTab::TestBidChangeCondition() {
    Console("Debug bid change condition");
    auto conditions = GameSystems::TryGet<IConditionSystem>();
    if (!conditions) return;
    const ContextPtr context = MakeContext();
    if (conditions->Evaluate("changeBidDisplayWidgetLastTrick", *context)) Console("condition success!");
}

// Looks the popup's asset up by name and instantiates it directly, without going through
// PopupManager. Missing services end the test quietly, whereas a name absent from the asset data
// is logged as an error.
void GeneralCallsDebugTab::TestAssetHolderLoad() {
    Console("Debug bid change condition");
    auto assets = GameSystems::TryGet<GameAsset::IGameAssetData>();
    auto instantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    if (!assets || !instantiator) return;
    auto reference = assets->GetAssetReferenceByName(GameAsset::GameAssetType::PopupViewAssets, "BidChangePopup");
    if (!reference) {
        Runtime::PlatformLog::Error("TestAssetHolderLoad: the popup view asset \"BidChangePopup\" is not in the catalogue");
        return;
    }
    instantiator->Instantiate(reference, nullptr);
}

void GeneralCallsDebugTab::TestChangeBidStatisticIncrementEventAction() {
    Console("Debug bid change condition");
    NotificationManager::Post(this, "PlayerRequestChangedBid", MakeContext());
}

// The values are given explicit types so that the context receives a std::string and a 32-bit
// integer, not a character pointer and whatever integer type a bare literal has. A listener has to
// read them back as those types.
void GeneralCallsDebugTab::SendRvRewardRequestEvent() {
    NotificationManager::Post(this, "RvRewardRequest",
                              MakeContext({{"itemType", std::string("testItem")}, {"itemAmount", std::int32_t{1}}}));
}

void GeneralCallsDebugTab::ShowChangeBidButton() { NotificationManager::Post(this, "ChangeBidButtonShow", MakeContext()); }
void GeneralCallsDebugTab::HideChangeBidButton() { NotificationManager::Post(this, "ChangeBidButtonHide", MakeContext()); }

// Logs from three sources in turn: the runtime's audio engine, the game's own AudioSystem, and
// each audio source in the loaded scenes. The first two are skipped when no instance exists. The
// two classes share a name, so the Runtime qualifier decides which one is meant.
void GeneralCallsDebugTab::LogMobileAudioSettings() {
    // The desktop engine has no mobile audio session: its output device stands in for that part.
    if (Runtime::AudioSystem* engine = Runtime::AudioSystem::TryCurrent()) {
        Console("[AudioSystem] AudioSettings Configuration: {\"device\":\"" + engine->Device().Name() + "\"}");
        Console(std::string("[AudioSystem] muteState: ") + (engine->IsSystemMuted() ? "true" : "false"));
        // The engine reports silence, the log line reports output, hence the inverted words.
        Console(std::string("[AudioSystem] audioOutputStarted: ") + (engine->IsSilent() ? "false" : "true"));
        // This line is fixed text, not a value read from the engine.
        Console("[AudioSystem] stopAudioOutputOnMute: false");
    }
    if (AudioSystem* audio = AudioSystem::Instance()) {
        Console(std::string("[AudioSystem] musicEnabled: ") + (audio->MusicEnabled() ? "true" : "false"));
        Console(std::string("[AudioSystem] sfxEnabled: ") + (audio->SfxEnabled() ? "true" : "false"));
        for (const auto& [key, value] : audio->GetAudioSystemState()) Console("[AudioSystem] " + key + " : " + value.ToString());
    }
    // The walk starts at each scene's root objects and covers their children. A source is logged
    // with its parent's name, and one sitting on a root object has nothing after the colon.
    for (Runtime::Scene* scene : Runtime::SceneManager::Current().LoadedScenes())
        for (Runtime::GameObject* root : scene->RootGameObjects())
            for (Runtime::AudioSource* source : root->GetComponentsInChildren<Runtime::AudioSource>(true)) {
                const Runtime::GameObject& object = source->GetGameObject();
                Console("[AudioSystem] " + object.Name() + " : " + (object.Parent() ? object.Parent()->Name() : std::string()));
            }
}

// Asks the objective system for an interstitial at the given placement and does not wait for the
// outcome. Without an objective system the request is dropped silently.
void GeneralCallsDebugTab::RequestInterstitial(int placement) {
    auto objectives = GameSystems::TryGet<IObjectiveSystem>();
    if (!objectives) return;
    // A copy is made so that the placement key is not set on the external context itself, which
    // other actions here pass on. The pointer is dereferenced unchecked, so externalContext() must
    // not return null.
    auto context = std::make_shared<Context>(*GameController::externalContext());
    // Stored as its number, as the table stores it.
    context->Set("InterstitialPlacements", static_cast<std::int32_t>(static_cast<Ads::InterstitialPlacements>(placement)));
    objectives->DataEventAwaitable("InterstitialShowRequest", context).Forget();
}

// These seven calls differ only in the number, each a separate power of two from 2 to 128. The
// cast in RequestInterstitial accepts any integer, so the numbers have to be kept in step with
// Ads::InterstitialPlacements by hand.
void GeneralCallsDebugTab::ShowAdByRequestButton_BeforeRoundOver() { RequestInterstitial(2); }
void GeneralCallsDebugTab::ShowAdByRequestButton_OverGameOver() { RequestInterstitial(16); }
void GeneralCallsDebugTab::ShowAdByRequestButton_ActionBarNewGame() { RequestInterstitial(128); }
void GeneralCallsDebugTab::ShowAdByRequestButton_OverRoundOver() { RequestInterstitial(8); }
void GeneralCallsDebugTab::ShowAdByRequestButton_RoundOverDismiss() { RequestInterstitial(4); }
void GeneralCallsDebugTab::ShowAdByRequestButton_DailyCalendar() { RequestInterstitial(32); }
void GeneralCallsDebugTab::ShowAdByRequestButton_DailyCalendarOnboarding() { RequestInterstitial(64); }

// Sends the external context, unlike the change-bid posts above, which send one from MakeContext.
void GeneralCallsDebugTab::SendRewardedVideoCompleted() {
    NotificationManager::Post(this, "RewardedVideoCompleted", GameController::externalContext());
}

// The callback is empty because nothing here depends on the popup's result. Without a popup
// manager the press does nothing.
void GeneralCallsDebugTab::ShowChangeBidPopup() {
    if (PopupManager* popups = PopupManager::Resolve())
        popups->ShowPopup(PopupType::StandardPopup, "Popup.ChangeBidPopup", GameController::externalContext(),
                          [](const ContextPtr&) {}, 1.0f)
            .Forget();
}

// --- DebugPlayerProfileStatWidget ----------------------------------------------------------------------------

Runtime::Task<> DebugPlayerProfileStatWidget::Start() {
    // The options follow the order of StatisticNames, and Show turns the dropdown's index straight
    // into a statistic. The first entry is selected without notifying, although the handler is
    // already subscribed, so no statistic is written until the user picks one.
    if (Runtime::Dropdown* dropdown = _dropdown.Get()) {
        dropdown->ClearOptions();
        dropdown->AddOptions(std::vector<std::string>(std::begin(StatisticNames), std::end(StatisticNames)));
        dropdown->OnValueChanged().Subscribe(*this, [this](int index) { Show(index); });
        dropdown->SetValueWithoutNotify(0);
        dropdown->RefreshShownValue();
    }
    return {};
}

void DebugPlayerProfileStatWidget::Show(int index) {
    // The bound comes from the name list, so adding a name widens the accepted range by itself.
    // The cast below needs StatisticNames to stay in the order of the Statistic enum with values
    // counted from 0; a name inserted in the middle would show the wrong statistic for all that
    // follow.
    constexpr int count = static_cast<int>(std::size(StatisticNames));
    if (index < 0 || index >= count) return;
    if (PlayerProfileStatTextPopulator* populator = _textPopulator.Get())
        populator->PopupateText(static_cast<PlayerProfileStatTextPopulator::Statistic>(index));
}

// The call is static and uses neither the dropdown nor the populator, so text already shown is not
// refreshed from here.
void DebugPlayerProfileStatWidget::GamesByDayPromoteDay() { PlayerProfileStatistics::GamesByDayPromoteDay(); }

}  // namespace Tarnwick::Spades::DebugConsole
