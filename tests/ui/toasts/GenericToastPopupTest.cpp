/*
 * Tests the toast popup and the config that decides whether and when it may appear. The fixture
 * builds a toast from its template, a context sets its size, place and text, and a show or dismiss
 * call starts tweens that move on only as the test runs frames. The checks therefore sample height
 * and alpha at chosen moments, and the log capture proves that cancelled or destroyed toasts raise
 * no errors. The config tests need no stage: they feed a config through recording callbacks, or by
 * variable names alone, and check its defaults, its rounds limit and its delay.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/Context.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Text.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/runtime/ui/UiTestSupport.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/toasts/DelayedToastConfig.h"
#include "ui/toasts/GenericToastPopup.h"
#include "ui/toasts/ToastTemplates.h"

namespace {

using Runtime::GameObject;
using Runtime::Vector3;
using Tarnwick::Context;
using Tarnwick::ContextPtr;
using Tarnwick::Spades::DelayedToastConfig;
using Tarnwick::Spades::DelayedToastSettings;
using Tarnwick::Spades::DelayedToastSources;
using Tarnwick::Spades::GenericToastPopup;
using Tarnwick::Spades::LocalizationManager;
using Tarnwick::Spades::ToastRoundsRule;
namespace ToastTemplates = Tarnwick::Spades::ToastTemplates;

constexpr float RestingY = 300;
constexpr float Height = ToastTemplates::DefaultHeight;

// A toast from the template on a 1080 x 1920 canvas, with a marker at the resting height.
class GenericToastPopupTest : public ::testing::Test {
protected:
    // The canvas reference is bound to an object the stage makes, so the stage must be declared,
    // and thus constructed, before it.
    GenericToastPopupTest() : canvas(stage.MakeCanvas("Root")) {
        ToastTemplates::RegisterToastTemplates(registry);
        marker = &GameObject::Create("ToastTarget", &canvas.GetGameObject());
        marker->GetTransform().SetLocalPosition({0, RestingY, 0});
    }

    // Makes a separate toast on each call, aimed at the shared marker. The reference dangles once
    // the toast is destroyed, so tests that outlive their toast hold a Ref instead.
    GenericToastPopup& MakeToast() {
        auto& root = registry.Instantiate(ToastTemplates::ToastId, &canvas.GetGameObject());
        auto& toast = *root.GetComponent<GenericToastPopup>();
        toast.SetTargetPosition(marker);
        return toast;
    }
    static ContextPtr Ctx(std::initializer_list<Context::Entry> entries) { return std::make_shared<Context>(entries); }
    // A default config is switched off, so toastActive has to be set here. The round count stays
    // at its default, which leaves the delay as the only thing a caller varies.
    static DelayedToastConfig Allowed(float delay = 7) {
        DelayedToastConfig config;
        config.toastActive = true;
        config.delay = delay;
        return config;
    }
    // Turns seconds into frames at 60 per second, so 0.05 becomes 3 frames. Rounding matters
    // because a product such as 13.8 * 60 may fall just under 828, and a plain cast would then
    // drop a frame.
    void RunSeconds(double seconds) { stage.loop.RunFrames(static_cast<int>(std::lround(seconds * 60))); }
    static float Y(const GenericToastPopup& toast) { return toast.GetTransform().LocalPosition().y; }
    static float Alpha(const GenericToastPopup& toast) { return toast.GetCanvasGroup()->Alpha(); }

    // Declared first, so it is destroyed last and outlives the stage whose messages it captures.
    RuntimeTest::LogCapture log;
    UiTest::Stage stage{1080, 1920};
    Runtime::Canvas& canvas;
    Runtime::TemplateRegistry registry;
    GameObject* marker = nullptr;
};

TEST_F(GenericToastPopupTest, TheTemplateStartsHiddenAndTheBuilderEmbedsTheSameToast) {
    auto& toast = MakeToast();
    EXPECT_FALSE(toast.IsShown());
    EXPECT_EQ(Alpha(toast), 0);
    ASSERT_NE(toast.BodyTextElement(), nullptr);
    EXPECT_EQ(toast.BodyTextElement()->FontSize(), 40);
    EXPECT_EQ(toast.GetTransform().SizeDelta(), Runtime::Vector2(ToastTemplates::DefaultWidth, Height));

    // Here the toast is built straight under the parent, without going through the registry, yet
    // must come out hidden and with its text element in place.
    auto& embedded = ToastTemplates::CreateToast(canvas.GetGameObject());
    EXPECT_EQ(embedded.GetGameObject().Name(), "Toast");
    EXPECT_FALSE(embedded.IsShown());
    EXPECT_NE(embedded.BodyTextElement(), nullptr);
}

TEST_F(GenericToastPopupTest, InitializeViewAppliesOnlyTheKeysPresent) {
    auto& toast = MakeToast();
    // A null context is valid input and leaves the template's size as it was.
    toast.InitializeView(nullptr);
    EXPECT_EQ(toast.GetTransform().SizeDelta(), Runtime::Vector2(ToastTemplates::DefaultWidth, Height));

    // Calls add up: a key missing from this context keeps the value it already had, so later
    // checks still expect the width of 640.
    toast.InitializeView(Ctx({{"popupWidth", 640.0f}}));
    EXPECT_EQ(toast.GetTransform().SizeDelta(), Runtime::Vector2(640, Height)) << "the height stays";

    // The height is given as an int and the width above as a float; both number types must be
    // accepted.
    toast.InitializeView(Ctx({{"popupHeight", 150}, {"startingPosition", Vector3{10, -400, 0}},
                              {"bodyText", "Feeling stuck?"}, {"bodyLocKey", "toastPopupText_tryCounting"}}));
    EXPECT_EQ(toast.GetTransform().SizeDelta(), Runtime::Vector2(640, 150));
    // One rectangle height (the new one) below the given point.
    EXPECT_EQ(toast.GetTransform().LocalPosition(), Vector3(10, -550, 0));
    // The given point is kept apart from the place the toast really takes: -400 is remembered
    // while the toast sits at -400 - 150 = -550. The height from this same context must therefore
    // be applied before the position is worked out.
    EXPECT_EQ(toast.StartingPosition(), Vector3(10, -400, 0));
    EXPECT_EQ(toast.BodyTextElement()->GetText(), "Feeling stuck?") << "the text as given, the key not applied";
    EXPECT_EQ(toast.CurrentBodyLocKey(), "toastPopupText_tryCounting");
    EXPECT_EQ(log.ErrorCount(), 0);

    // A value of the wrong type costs only its own key.
    toast.InitializeView(Ctx({{"popupWidth", "wide"}, {"bodyText", "Still applied"}}));
    EXPECT_EQ(toast.GetTransform().SizeDelta().x, 640);
    EXPECT_EQ(toast.BodyTextElement()->GetText(), "Still applied");
    EXPECT_TRUE(log.AnyErrorContains("popupWidth"));
}

TEST_F(GenericToastPopupTest, ShowFadesInAndRisesToTheGivenHeightOrTheMarkersOrStaysWhereItIs) {
    struct Case {
        const char* name;
        std::optional<float> target;
        bool withMarker;
        float expectedY;
    };
    // The target is picked in order: the given height beats the marker, and the marker beats
    // staying put. The last case expects -300 minus the default height of 200, written as a plain
    // -500, so a change to the default height must be carried over here.
    for (const Case& c : {Case{"given", 120.0f, true, 120}, Case{"marker", std::nullopt, true, RestingY},
                          Case{"neither", std::nullopt, false, -500}}) {
        SCOPED_TRACE(c.name);
        auto& toast = MakeToast();
        if (!c.withMarker) toast.SetTargetPosition(nullptr);
        toast.InitializeView(Ctx({{"startingPosition", Vector3{0, -300, 0}}}));
        toast.ShowToastAnimation(c.target);
        EXPECT_TRUE(toast.IsShown());
        // After 6 frames the fade must be strictly between its ends, which rules out an instant
        // jump to full alpha. By 0.4 seconds both the fade and the rise must be over.
        RunSeconds(0.1);
        EXPECT_GT(Alpha(toast), 0);
        EXPECT_LT(Alpha(toast), 1);
        RunSeconds(0.3);
        EXPECT_FLOAT_EQ(Alpha(toast), 1);
        EXPECT_FLOAT_EQ(Y(toast), c.expectedY);
        // Removes this case's toast so that the next pass starts with a canvas free of it.
        Runtime::Destroy(toast.GetGameObject());
    }
}

TEST_F(GenericToastPopupTest, DelayedShowWaitsInGameTimeThenRisesToTheMarker) {
    auto& toast = MakeToast();
    toast.InitializeView(Ctx({{"startingPosition", Vector3{0, -300, 0}}}));
    // At half speed the 7 second delay takes 14 real seconds. The checks at 13.8 and 14.2 real
    // seconds fall at 6.9 and 7.1 seconds of game time, close on either side of it.
    stage.loop.GetTime().SetTimeScale(0.5f);
    toast.ShowToastDelayed({}, Allowed(7));
    RunSeconds(13.8);  // 6.9 s of game time
    EXPECT_FALSE(toast.IsShown());
    RunSeconds(0.4);
    EXPECT_TRUE(toast.IsShown());
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(Y(toast), RestingY);
    EXPECT_FLOAT_EQ(Alpha(toast), 1);
}

TEST_F(GenericToastPopupTest, ADelayedShowEndsQuietlyWhenCancelledOrWhenTheToastOrItsOwnerGoes) {
    enum class End { CallerToken, ToastDestroyed, OwnerDestroyed };
    for (End end : {End::CallerToken, End::ToastDestroyed, End::OwnerDestroyed}) {
        SCOPED_TRACE(static_cast<int>(end));
        log.Clear();
        auto& owner = GameObject::Create("Screen", &canvas.GetGameObject());
        // A Ref tests false once its object is destroyed, so the code after the switch can ask
        // what is left without touching a dead object.
        Runtime::Ref<GameObject> ownerRef(&owner);
        auto& root = registry.Instantiate(ToastTemplates::ToastId, &owner);
        Runtime::Ref<GenericToastPopup> toast(root.GetComponent<GenericToastPopup>());
        Runtime::CancellationTokenSource source;
        // Only the owner case passes the owner's own destroy token. When the toast alone is
        // destroyed, the token is never cancelled, so the wait has to end through the toast's own
        // destruction.
        auto token = end == End::OwnerDestroyed ? owner.DestroyCancellationToken() : source.Token();
        toast->ShowToastDelayed(token, Allowed(7));
        RunSeconds(3);
        switch (end) {
            case End::CallerToken: source.Cancel(); break;
            case End::ToastDestroyed: Runtime::Destroy(root); break;
            case End::OwnerDestroyed: Runtime::Destroy(owner); break;
        }
        // Together with the 3 seconds before it this makes 9, past the 7 second delay, so a wait
        // that had wrongly survived would have shown the toast by now.
        RunSeconds(6);
        if (toast) {
            EXPECT_FALSE(toast->IsShown());
            EXPECT_EQ(Alpha(*toast), 0);
        }
        EXPECT_EQ(log.ErrorCount(), 0) << "nothing escapes a cancelled or dropped wait";
        // The owner outlives the first two endings and must be removed by hand; in the third it is
        // already gone.
        if (ownerRef) Runtime::Destroy(*ownerRef);
        RunSeconds(0.1);
    }
}

TEST_F(GenericToastPopupTest, ANotAllowedConfigShowsNothing) {
    auto& toast = MakeToast();
    // With a delay of 0 a refused toast cannot be mistaken for one that is still waiting. Each
    // config breaks one condition only: the first is switched off, the second is on but has too
    // many rounds played.
    DelayedToastConfig inactive = Allowed(0);
    inactive.toastActive = false;
    DelayedToastConfig pastLimit = Allowed(0);
    pastLimit.roundsPlayed = 21;
    toast.ShowToastDelayed({}, inactive);
    toast.ShowToastDelayed({}, pastLimit);
    RunSeconds(1);
    EXPECT_FALSE(toast.IsShown());
}

TEST_F(GenericToastPopupTest, TheDismissalsCompletionSeesTheContentHiddenOneHeightLower) {
    auto& toast = MakeToast();
    toast.ShowToastAnimation(RestingY);
    RunSeconds(0.5);
    // Stops the test if the toast never arrived, because the drop measured below starts from this
    // height.
    ASSERT_FLOAT_EQ(Y(toast), RestingY);

    // Left empty until the callback runs, so a completion that never came can be told from one
    // that saw the toast hidden.
    std::optional<bool> activeAtEnd;
    float yAtEnd = 0;
    // The callback writes to locals by reference, so the dismissal has to finish, or be dropped,
    // before the test returns.
    toast.Dismiss().OnComplete([&] {
        activeAtEnd = toast.IsShown();
        yAtEnd = Y(toast);
    });
    // At 0.25 seconds the fade is done but the move is not; at 0.45 both are. The toast must stay
    // shown until the slower of the two ends, and must be hidden before the completion is called.
    RunSeconds(0.25);
    EXPECT_TRUE(toast.IsShown()) << "the move is still under way";
    EXPECT_FLOAT_EQ(Alpha(toast), 0) << "the fade ends first";
    RunSeconds(0.2);
    ASSERT_TRUE(activeAtEnd.has_value());
    EXPECT_FALSE(*activeAtEnd);
    EXPECT_FLOAT_EQ(yAtEnd, RestingY - Height);
}

TEST_F(GenericToastPopupTest, TheLaterCallWinsOverAnAnimationStillRunning) {
    auto& toast = MakeToast();
    toast.ShowToastAnimation(RestingY);
    RunSeconds(0.5);
    toast.Dismiss();
    RunSeconds(0.1);
    // This show starts 0.1 seconds into a dismissal. Running a full second takes the test well
    // past the moment when that dismissal would have hidden the toast.
    toast.ShowToastAnimation(RestingY);
    RunSeconds(1);
    EXPECT_TRUE(toast.IsShown()) << "the dismissal's end must not hide the shown toast";
    EXPECT_FLOAT_EQ(Alpha(toast), 1);
    EXPECT_FLOAT_EQ(Y(toast), RestingY);

    // The reverse order: a show only 3 frames old is cut off by an immediate dismissal, and its
    // remaining fade must not bring the alpha back up.
    toast.ShowToastAnimation(RestingY + 100);
    RunSeconds(0.05);
    toast.DismissImmediate();
    RunSeconds(1);
    EXPECT_FALSE(toast.IsShown());
    EXPECT_EQ(Alpha(toast), 0) << "the show's fade does not go on after the toast is hidden";
}

TEST_F(GenericToastPopupTest, DismissImmediateHidesAShownToastAtItsStartAndIgnoresAHiddenOne) {
    auto& toast = MakeToast();
    toast.InitializeView(Ctx({{"startingPosition", Vector3{0, -300, 0}}}));
    toast.DismissImmediate();
    // The toast still sits one height below its start, at -300 - 200 = -500. Had the call acted on
    // a hidden toast, it would have moved it to -300.
    EXPECT_EQ(toast.GetTransform().LocalPosition(), Vector3(0, -300 - Height, 0)) << "a hidden toast is left alone";

    toast.ShowToastAnimation(std::nullopt);
    RunSeconds(1);
    toast.DismissImmediate();
    EXPECT_FALSE(toast.IsShown());
    EXPECT_EQ(Alpha(toast), 0);
    // An immediate dismissal goes to the starting point itself, not one height below it where
    // InitializeView first placed the toast.
    EXPECT_EQ(toast.GetTransform().LocalPosition(), Vector3(0, -300, 0));
}

TEST_F(GenericToastPopupTest, ADestroyedToastIsNotTouchedByItsDismissal) {
    auto& toast = MakeToast();
    toast.ShowToastAnimation(RestingY);
    RunSeconds(0.5);
    bool completed = false;
    toast.Dismiss().OnComplete([&] { completed = true; });
    RunSeconds(0.1);
    // Destroys the toast 0.1 seconds into its dismissal. The tweens must stop with it, without
    // calling the completion or logging an error.
    Runtime::Destroy(toast.GetGameObject());
    RunSeconds(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(GenericToastPopupTest, LanguageChangesReLocalizeOnlyAToastWithAKeyUntilItIsFirstDisabled) {
    auto& localization = GameObject::Create("Localization").AddComponent<LocalizationManager>();
    auto& keyed = MakeToast();
    auto& plain = MakeToast();
    // One toast has both text and key, the other text only. The given text shows at first, and the
    // key comes into play when a language table is set.
    keyed.InitializeView(Ctx({{"bodyText", "Feeling stuck?"}, {"bodyLocKey", "tip"}}));
    plain.InitializeView(Ctx({{"bodyText", "As given"}}));

    localization.SetTable("fr", {{"tip", "Bloqué ?"}});
    EXPECT_EQ(keyed.BodyTextElement()->GetText(), "Bloqué ?");
    EXPECT_EQ(plain.BodyTextElement()->GetText(), "As given");

    // Enabling the toast again does not make it follow the language once more, so the German table
    // below leaves the French text in place.
    keyed.SetEnabled(false);
    keyed.SetEnabled(true);
    localization.SetTable("de", {{"tip", "Festgefahren?"}});
    EXPECT_EQ(keyed.BodyTextElement()->GetText(), "Bloqué ?") << "it stopped following at its first disable";
}

// --- Delayed-toast settings -------------------------------------------------------------------------

// Sources that answer every variable with its default (or a value set here) and a fixed round count,
// and remember what was asked.
struct FixedSources {
    std::int64_t rounds = 0;
    // When empty, the limit read returns the default passed in; when set, it overrides that
    // default for every integer read.
    std::optional<std::int32_t> roundsToShow;
    // Names are kept in the order of the reads, so a test can check the sequence as well as the
    // names.
    std::vector<std::string> asked;

    // The callbacks capture this object, so it must outlive the sources it hands out and must not
    // be moved while they are in use.
    DelayedToastSources Make() {
        DelayedToastSources sources;
        sources.readBool = [this](const std::string& name, bool value) {
            asked.push_back(name);
            return value;
        };
        sources.readFloat = [this](const std::string& name, float value) {
            asked.push_back(name);
            return value;
        };
        sources.readInt = [this](const std::string& name, std::int32_t value) {
            asked.push_back(name);
            return roundsToShow.value_or(value);
        };
        sources.readStatistic = [this](std::string_view name) {
            // Copied into a string because the view may not outlive the call.
            asked.push_back(std::string(name));
            return rounds;
        };
        return sources;
    }
};

TEST(DelayedToastConfigTest, EachOwnerHasItsDefaultsAndItsRoundsRule) {
    struct Case {
        const char* name;
        DelayedToastSettings settings;
        bool active;
        float delay;
        std::int32_t roundsToShow;
    };
    for (const Case& c : {Case{"bidding", DelayedToastConfig::Bidding, true, 10, 10},
                          Case{"round over", DelayedToastConfig::RoundOver, false, 7, 20},
                          Case{"game over", DelayedToastConfig::GameOver, false, 7, 20}}) {
        SCOPED_TRACE(c.name);
        FixedSources fixed;
        DelayedToastConfig config(c.settings, fixed.Make());
        EXPECT_EQ(config.toastActive, c.active);
        EXPECT_EQ(config.delay, c.delay);
        EXPECT_EQ(config.roundsToShow, c.roundsToShow);
        // The whole list is compared, so each variable must be read exactly once and in this
        // order. Reordering the reads in the constructor breaks this check.
        EXPECT_EQ(fixed.asked, (std::vector<std::string>{std::string(c.settings.activeKey),
                                                          std::string(c.settings.delayKey), "lifetimeRoundCount",
                                                          std::string(c.settings.roundsToShowKey)}));
    }
}

TEST(DelayedToastConfigTest, TheRoundsLimitBoundaryFollowsTheOwnersRule) {
    struct Case {
        const char* name;
        DelayedToastSettings settings;
        std::int32_t limit;
        std::int64_t rounds;
        bool allowed;
    };
    // Bidding allows a toast while rounds < limit, the other two while rounds <= limit. With both
    // numbers at 20 bidding refuses and round over allows, which shows that the rule decides and
    // not the size of the limit.
    for (const Case& c : {Case{"bidding below", DelayedToastConfig::Bidding, 10, 9, true},
                          Case{"bidding at", DelayedToastConfig::Bidding, 10, 10, false},
                          Case{"bidding at 20", DelayedToastConfig::Bidding, 20, 20, false},
                          Case{"round over at", DelayedToastConfig::RoundOver, 20, 20, true},
                          Case{"round over past", DelayedToastConfig::RoundOver, 20, 21, false},
                          Case{"game over at", DelayedToastConfig::GameOver, 20, 20, true},
                          Case{"game over past", DelayedToastConfig::GameOver, 20, 21, false}}) {
        SCOPED_TRACE(c.name);
        FixedSources fixed{c.rounds, c.limit, {}};
        DelayedToastSettings on = c.settings;
        // Round over and game over are off by default, which would refuse every row before the
        // rounds were compared.
        on.activeDefault = true;
        EXPECT_EQ(DelayedToastConfig(on, fixed.Make()).AllowsToast(), c.allowed);
    }
    DelayedToastConfig inactive;
    EXPECT_FALSE(inactive.AllowsToast()) << "off unless switched on";
}

TEST(DelayedToastConfigTest, ByVariableNamesAKnownOwnerReadsAsItsSettingsAndAnyOtherAsTheGeneralDefaults) {
    RuntimeTest::LogCapture log;  // no services here: the reads log and take the defaults
    // These names match the bidding settings, so the general constructor must pick up that owner's
    // defaults and its stricter rule too, not just the three values.
    DelayedToastConfig bidding("bidding.toastPopup.active", "bidding.toastPopup.spawnTime",
                               "bidding.toastPopup.roundsShown");
    EXPECT_TRUE(bidding.toastActive);
    EXPECT_EQ(bidding.delay, 10);
    EXPECT_EQ(bidding.roundsToShow, 10);
    EXPECT_EQ(bidding.roundsRule, ToastRoundsRule::BelowLimit);
    EXPECT_TRUE(log.AnyErrorContains("RemoteConfigService"));
    EXPECT_TRUE(log.AnyErrorContains("IStatistics"));

    DelayedToastConfig other("tutorial.toast.active", "tutorial.toast.spawnTime", "tutorial.toast.roundsShown");
    EXPECT_FALSE(other.toastActive);
    EXPECT_EQ(other.delay, 7);
    EXPECT_EQ(other.roundsToShow, 20);
    EXPECT_EQ(other.roundsRule, ToastRoundsRule::UpToLimit);
}

TEST(DelayedToastConfigTest, TheDelayIsTruncatedToWholeMilliseconds) {
    DelayedToastConfig config;
    // Cuts rather than rounds: 1.2345 gives 1234.5 and so 1234. The 0.7 row guards the arithmetic,
    // since 0.7f is slightly below 0.7 and a double product of 699.99999 would be cut to 699.
    // Negative and NaN delays must become 0, and NaN has to be caught before the cast, because
    // converting it to an int is undefined.
    const std::pair<float, int> cases[] = {
        {7.0f, 7000}, {0.7f, 700}, {1.2345f, 1234}, {0.0f, 0}, {-1.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        config.delay = c.first;
        EXPECT_EQ(config.DelayMilliseconds(), c.second) << c.first;
    }
}

}  // namespace
