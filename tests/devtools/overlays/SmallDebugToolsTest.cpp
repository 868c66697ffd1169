/*
 * Exercises three small debug tools: a value fetcher that answers from a fake table, a dropdown
 * that plays announcements, and a button that opens the cosmetics picker. Each test makes its own
 * world and wires the tool by hand, because no scene or builder does that here. References are set
 * before the first frame, then clicks and frames drive the tool. The helpers in the middle serve
 * the announcement tests, where run counters tell which kind of player was started.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "devtools/overlays/SmallDebugTools.h"
#include "devtools/overlays/ValueFetcherEngineDebug.h"
#include "hud/announcements/AnnouncementTimeline.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/effects/EffectSequenceBuilder.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "tests/devtools/overlays/OverlaysTestSupport.h"
#include "tests/ui/popups/PopupStage.h"
#include "tests/ui/popups/PopupTestSupport.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"

namespace {

using OverlaysTests::OverlayWorld;
using Tarnwick::ValueFetcherEngineDebug;

TEST(ValueFetcherEngineDebug, AnswersStaticKeysFromTheFakeTableWhateverTheTypeSays) {
    OverlayWorld world;
    ValueFetcherEngineDebug fetcher;
    EXPECT_EQ(fetcher.Component(), nullptr) << "made on the first look-up";
    struct Case {
        std::string key;
        std::int64_t fallback;
        std::int64_t expected;
    };
    // A key that is found has a fallback different from its expected answer, so returning the
    // fallback by mistake would fail. The last two keys are not in the table and give the fallback
    // back.
    const std::vector<Case> cases{
        {"offlineLeague.size", 8, 10},
        {"offlineLeague.promotionZone", 0, 3},
        {"offlineLeague.demotionZone", 0, 4},
        {"custom.variable.here", 5, 100},  // typed String, read as a number all the same
        {"custom.variable.here.two", 5, 200},
        {"Offlineleague.size", 8, 8},  // keys are exact
        {"not.there", 42, 42},
    };
    for (const auto& c : cases) EXPECT_EQ(fetcher.FetchFromStaticKey(c.key, c.fallback), c.expected) << c.key;
    // The type of the fallback picks the overload: with 1.5 the same entry is read as a
    // floating-point number.
    EXPECT_DOUBLE_EQ(fetcher.FetchFromStaticKey("offlineLeague.size", 1.5), 10.0);
    EXPECT_DOUBLE_EQ(fetcher.FetchFromStaticKey("not.there", 1.5), 1.5);

    // A value that does not read whole gives the caller's default.
    auto* component = fetcher.Component();
    // The look-ups above have made the component by now; before them it was null.
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetGameObject().Name(), "ValueFetcherEngineDebug");
    // Starts with a number but does not end with it, so the whole text is refused rather than read
    // as 12.
    component->fakeValues.push_back({"odd", "12 apples", ValueFetcherEngineDebugComponent::FakeValueTypes::Int});
    component->fakeValues.push_back({"ratio", "0.75", ValueFetcherEngineDebugComponent::FakeValueTypes::Float});
    EXPECT_EQ(fetcher.FetchFromStaticKey("odd", std::int64_t{6}), 6);
    // As an integer the reading of 0.75 would stop at the point, so the fallback of 6 comes back.
    // The floating-point overload below accepts the same text.
    EXPECT_EQ(fetcher.FetchFromStaticKey("ratio", std::int64_t{6}), 6);
    EXPECT_DOUBLE_EQ(fetcher.FetchFromStaticKey("ratio", 0.0), 0.75);

    ValueFetcherEngineDebugComponent::FakeRemoteKeyValuePair pair;
    // A miss returns false and still overwrites the pair with its own marker texts, which differ
    // from those of a pair that was never filled.
    EXPECT_FALSE(fetcher.TryFetch("nothing", pair));
    EXPECT_EQ(pair.key, "Not Registered");
    EXPECT_EQ(pair.value, "Nope");
    EXPECT_EQ(ValueFetcherEngineDebugComponent::FakeRemoteKeyValuePair{}.key, "Needs Definition");

    // Its object outlives the scene it was made in.
    EXPECT_EQ(&component->GetGameObject().GetScene(), &world.loop.Scenes().DontDestroyOnLoadScene());
}

// An announcement object whose player counts its runs.
Runtime::EffectSequence& Announcement(Runtime::GameObject& parent, const std::string& name, bool timeline, int& plays) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    // Both kinds are held as an EffectSequence, so the caller handles them alike; only the
    // component on the object differs.
    Runtime::EffectSequence& player = timeline ? object.AddComponent<Tarnwick::Spades::AnnouncementTimeline>()
                                               : object.AddComponent<Runtime::EffectSequence>();
    Runtime::EffectSequenceBuilder steps;
    // The counter is captured by reference, so it has to stay alive for as long as the player may
    // run.
    steps.Call([&plays] { ++plays; });
    player.Initialize(std::move(steps));
    return player;
}

// The announcements' tools under `parent`: their dropdown (holding an option from before), their play
// button and the component, wired together.
struct AnnouncementToolParts {
    // These refer to components that belong to the scene, so the struct is usable only while their
    // objects exist.
    Runtime::Dropdown& dropdown;
    Runtime::Button& play;
    Tarnwick::Spades::AnnouncementsDebug& debug;
};

AnnouncementToolParts AnnouncementTools(Runtime::GameObject& parent) {
    auto& tools = Runtime::GameObject::Create("AnnouncementsDebug", &parent);
    auto& dropdown = Runtime::GameObject::Create("Dropdown", &tools).AddComponent<Runtime::Dropdown>();
    // Present so that the tests can tell whether listing replaces the old options or adds to them.
    dropdown.AddOptions(std::vector<std::string>{"left over"});
    auto& play = Runtime::GameObject::Create("Play", &tools).AddComponent<Runtime::Button>();
    auto& debug = tools.AddComponent<Tarnwick::Spades::AnnouncementsDebug>();
    // The component is already added at this point, but no frame has run, so the references are in
    // place before its first update.
    debug.debugDropdown = Runtime::Ref<Runtime::Dropdown>(&dropdown);
    debug.playButton = Runtime::Ref<Runtime::Button>(&play);
    return {dropdown, play, debug};
}

TEST(AnnouncementsDebug, ListsTheObjectsAndPlaysTheSelectedOneThroughItsFeedbacksOrItsTimeline) {
    OverlayWorld world;
    int feedbackPlays = 0, timelinePlays = 0;
    auto& scene = Runtime::GameObject::Create("TestScene", world.canvas);
    Announcement(scene, "BidMet", false, feedbackPlays);
    Announcement(scene, "SpadesBroken", true, timelinePlays);
    const AnnouncementToolParts tools = AnnouncementTools(scene);
    auto& dropdown = tools.dropdown;
    auto& play = tools.play;
    auto& debug = tools.debug;
    // The order here is the order of the options: index 0 is BidMet and index 1 is SpadesBroken.
    debug.announcementsList = {Runtime::Ref<Runtime::GameObject>(scene.FindChild("BidMet")),
                               Runtime::Ref<Runtime::GameObject>(scene.FindChild("SpadesBroken"))};
    // Not 0, so that the start selection is seen to come from this field and not from the
    // dropdown's first entry.
    debug.firstSelectedIndex = 1;
    // The dropdown does not reach the tool by itself; this subscription carries a new selection to
    // the method that rebinds the play button.
    dropdown.OnValueChanged().Subscribe(debug, [&debug](int index) { debug.OnDropdownValueChanged(index); });
    world.Frame(1.0 / 60);

    // Two options and not three: the one left over from before is gone.
    ASSERT_EQ(dropdown.Options().size(), 2u);
    EXPECT_EQ(dropdown.Options()[0].text, "BidMet");
    EXPECT_EQ(dropdown.Value(), 1);
    play.Click();
    // The click starts the player, and a frame gives its steps the chance to run before the
    // counters are read.
    world.Frame(1.0 / 60);
    EXPECT_EQ(timelinePlays, 1);
    EXPECT_EQ(feedbackPlays, 0);

    // Changing the value runs the subscription above, which moves the play button over to BidMet.
    dropdown.SetValue(0);
    EXPECT_EQ(play.OnClick().SubscriberCount(), 1u) << "the earlier binding is gone";
    play.Click();
    world.Frame(1.0 / 60);
    EXPECT_EQ(feedbackPlays, 1);
    // Still 1: had the old binding stayed, the second click would have played the timeline again.
    EXPECT_EQ(timelinePlays, 1);
}

TEST(AnnouncementsDebug, AnEmptyListLeavesTheDropdownEmptyAndThePlayButtonIdle) {
    OverlayWorld world;
    const AnnouncementToolParts tools = AnnouncementTools(*world.canvas);
    auto& dropdown = tools.dropdown;
    auto& play = tools.play;
    world.Frame(1.0 / 60);
    // The old option is removed even though there is nothing to put in its place.
    EXPECT_TRUE(dropdown.Options().empty());
    // With no object to play, the button is left without a subscriber, so a click does nothing.
    EXPECT_EQ(play.OnClick().SubscriberCount(), 0u);
}

TEST(CosmeticsUnlockTester, OpensTheAvatarPickerForTheLeftOpponentAndEndsWhenItCloses) {
    // The picker needs two things to open: a catalogue entry under its name and a template
    // registered under the name that the entry gives.
    OverlayWorld world(true, R"({ "assetType": "PopupViewAssets", "assets": {
        "Popup.GameCosmeticsPickerPopup": { "key": "00000000-0000-4000-8000-000000000e01",
                                            "template": "Popup.GameCosmeticsPickerPopup" } } })");
    world.system->Templates().Register("Popup.GameCosmeticsPickerPopup",
                                       [](Runtime::GameObject& root) { PopupTests::BuildPopup(root, 2, false); });
    const auto stage = UiTest::PopupStage::Build();
    auto& tools = Runtime::GameObject::Create("CosmeticsUnlockTester", world.canvas);
    auto& button = Runtime::GameObject::Create("Button", &tools).AddComponent<Runtime::Button>();
    Tarnwick::Spades::CosmeticsUnlockTester* tester = nullptr;
    {
        // Holds back the component's awake step until the scope closes, so that it finds `button`
        // already set. Added without this, it would wake before the next line assigns the
        // reference.
        Runtime::SceneManager::AwakeDeferral deferral;
        tester = &tools.AddComponent<Tarnwick::Spades::CosmeticsUnlockTester>();
        tester->button = Runtime::Ref<Runtime::Button>(&button);
    }
    world.Frames(2, 1.0 / 60);

    button.Click();
    // Opening a popup takes several frames, so some are run before the current one is asked for.
    world.Frames(10, 1.0 / 60);
    EXPECT_TRUE(tester->IsTesting());
    Tarnwick::Spades::PopupBase* picker =
        stage.manager->GetCurrentPopup(Tarnwick::Spades::PopupType::PriorityPopup).Get();
    ASSERT_NE(picker, nullptr) << "a priority popup";
    // Both start at -1, so a value absent from the context fails the checks below instead of
    // passing as 0.
    std::int32_t type = -1, seat = -1;
    ASSERT_TRUE(picker->CurrentContext());
    picker->CurrentContext()->TryGetAs("cosmeticsType", type);
    picker->CurrentContext()->TryGetAs("playerSeat", seat);
    EXPECT_EQ(type, 0) << "avatars";
    EXPECT_EQ(seat, 1) << "the left opponent's seat";

    picker->CloseAsVoid();
    // The tester waits for the popup to finish, so the close needs frames to reach it.
    world.Frames(10, 1.0 / 60);
    EXPECT_FALSE(tester->IsTesting()) << "the test ends with the close";
    // The stage is not part of the world, so its objects are destroyed by hand, with one more
    // frame while the loop still exists.
    for (auto* left : {stage.root, stage.managerObject}) Runtime::Destroy(*left);
    world.Frame(1.0 / 60);
}

}  // namespace
