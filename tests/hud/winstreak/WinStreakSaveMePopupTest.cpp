/*
 * Checks the popup that offers to save a broken win streak. StreakLeague keeps the current and the
 * set-aside streak in a small table, FakeReplay picks the button style, and FakeAds decides
 * whether the video is watched to the end. SaveMeWorld registers them and Open shows the popup,
 * keeping its wait task and the context through which the answer comes back. Opening already
 * breaks the streak; a finished video restores it and writes a true "replayRound", an unfinished
 * one writes false, and the other two buttons write nothing.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "foundation/support/RecordingDebug.h"
#include "hud/winstreak/WinStreakSaveMePopup.h"
#include "meta/replay/IReplayRoundService.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "services/ads/IAdManager.h"
#include "table/powerups/TimedButton.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"

namespace WinStreakTests {
namespace {

using Level = TestSupport::RecordingDebug::Level;

// The league's streak as the statistics keep it: breaking copies it aside, mending brings it back.
class StreakLeague final : public Tarnwick::IOfflineLeague {
public:
    bool IsActive() const override { return true; }
    // Uses at() because operator[] is not available on a const map. A missing key throws instead
    // of reading as 0.
    std::int32_t GetCurrentMultiplier() const override { return MultiplierOf(stats.at("offlineLeagueWinStreak")); }
    std::vector<std::pair<std::int32_t, std::int32_t>> GetWinStreakMap() const override { return {{1, 1}, {2, 3}, {3, 5}}; }
    std::int32_t GetMultiplierPreReplayOffer() const override {
        return MultiplierOf(stats.at("previousOfflineLeagueWinStreak"));
    }
    // The copy has to come first, or the streak would be lost: current 3 and previous 1 become 1
    // and 3.
    void ResetWinStreak() override {
        stats["previousOfflineLeagueWinStreak"] = stats["offlineLeagueWinStreak"];
        stats["offlineLeagueWinStreak"] = 1;
    }
    // The reverse of ResetWinStreak: current 1 and previous 3 become 3 and 1. A second call in a
    // row would therefore bring back just a streak of 1.
    void RestoreWinStreak() override {
        stats["offlineLeagueWinStreak"] = stats["previousOfflineLeagueWinStreak"];
        stats["previousOfflineLeagueWinStreak"] = 1;
    }
    // Keeps the value of the last step the streak has reached, so the map must list its steps in
    // ascending order. A streak of 2 gives 3, and 3 or more gives 5; below the first step the
    // result stays 1.
    std::int32_t MultiplierOf(std::int64_t streak) const {
        std::int32_t multiplier = 1;
        for (const auto& [step, value] : GetWinStreakMap())
            if (streak >= step) multiplier = value;
        return multiplier;
    }
    // The test starts with a streak of 3, which pays 5 times, hence the "x 5" expected on the
    // popup.
    std::map<std::string, std::int64_t> stats{{"offlineLeagueWinStreak", 3}, {"previousOfflineLeagueWinStreak", 1}};
};

// Offers a replay at any time and differs between tests in the button style alone. Starting a
// round does nothing here, as the tests read the popup's answer from the context.
class FakeReplay final : public Tarnwick::IReplayRoundService {
public:
    bool GetReplayRoundActive() const override { return true; }
    bool CanShowReplayRoundPopup() const override { return true; }
    Tarnwick::BoostButtonStyle GetButtonStyle() const override { return style; }
    // The countdown button's fillDuration is checked against this 5.
    float GetTimedButtonDuration() const override { return 5; }
    std::int32_t GetMinimalHvCards() const override { return 5; }
    void StartReplayRound(Tarnwick::ContextPtr) override {}
    std::shared_ptr<IDeck> GetDeck() const override { return nullptr; }
    std::string GetSaveKey() const override { return "replayRoundSaveKey"; }
    bool IsLoadReplayRound() const override { return false; }
    void SetLoadState(std::int32_t) override {}
    std::int32_t GetLoadState() const override { return 0; }
    std::string GetLoggingTag() const override { return "ReplayRoundService"; }
    Tarnwick::BoostButtonStyle style = Tarnwick::BoostButtonStyle::Regular;
};

// The video the test decides: loaded at once, watched to the end or not.
class FakeAds final : public Tarnwick::Ads::IAdManager {
public:
    Runtime::TimeSpan RvTimeout() const override { return {}; }
    // Ignores the timeout and reports success at once, so no simulated time passes on loading.
    Runtime::Task<bool> LoadRewardedVideoAndWait(Runtime::TimeSpan, bool) override { co_return true; }
    Runtime::Task<bool> ShowRewardedVideo() override {
        // Counted so that a test can prove that no video was shown.
        ++shows;
        co_return completes;
    }
    bool completes = true;
    int shows = 0;
};

class SaveMeWorld : public WinStreakWorld {
public:
    // The fakes are members with initialisers, so they exist before this body runs. The style is
    // set first, ahead of the service being registered and the popup being opened.
    explicit SaveMeWorld(Tarnwick::BoostButtonStyle style = Tarnwick::BoostButtonStyle::Regular) {
        replay->style = style;
        services->AddService<Tarnwick::IOfflineLeague>(streak);
        services->AddService<Tarnwick::IReplayRoundService>(replay);
        services->AddService<Tarnwick::Ads::IAdManager>(ads);
        services->AddService<IDebug>(debug);
    }
    WinStreakSaveMePopup& Open() {
        // The task is stored and not awaited: it completes when the popup closes, and the test has
        // to run the frames that lead there.
        waiting = manager->ShowPopupAndWaitForClose(PopupType::StandardPopup, "Popup.WinStreakSaveMePopup", context);
        Frames(2);
        // Passing true includes inactive objects in the search.
        auto* popup = root->GetComponentInChildren<WinStreakSaveMePopup>(true);
        if (popup == nullptr) {
            // Puts the warnings, errors and exceptions logged so far into the test output, as they
            // may tell why the popup did not appear.
            for (std::string_view level : {Level::Warning, Level::Error, Level::Exception})
                for (const std::string& line : debug->Texts(level)) ADD_FAILURE() << line;
            ADD_FAILURE() << "wait ended " << waiting.IsCompleted() << " listed "
                          << catalogue->ContainsAssetId(Tarnwick::GameAsset::GameAssetType::PopupViewAssets,
                                                        "Popup.WinStreakSaveMePopup");
            // A reference cannot stand for "no popup", and the ASSERT macros do not work in a
            // function that returns a value, so the test is ended by throwing.
            throw std::runtime_error("no save-me popup on screen");
        }
        return *popup;
    }

    std::shared_ptr<StreakLeague> streak = std::make_shared<StreakLeague>();
    std::shared_ptr<FakeReplay> replay = std::make_shared<FakeReplay>();
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    // Shared with the popup: the test reads "replayRound" from this same object after closing.
    Tarnwick::ContextPtr context = std::make_shared<Tarnwick::Context>();
    Runtime::Task<Tarnwick::ContextPtr> waiting;
};

TEST(WinStreakSaveMePopupTest, ShowingBreaksTheStreakAndAWatchedVideoMendsItAndAsksForTheReplay) {
    SaveMeWorld world;
    WinStreakSaveMePopup& popup = world.Open();
    EXPECT_EQ(popup.scoreText->GetText(), "x 5");
    // Merely showing the popup has moved the 3 aside, before any button is pressed.
    EXPECT_EQ(world.streak->stats["offlineLeagueWinStreak"], 1);
    EXPECT_EQ(world.streak->stats["previousOfflineLeagueWinStreak"], 3);
    // By 1.5 s the whole stamp has been exchanged for the broken one and the cross has landed.
    world.Seconds(1.5);
    EXPECT_FALSE(popup.stampWhole->ActiveSelf()) << "the badge has cracked";
    EXPECT_TRUE(popup.stampBroken->ActiveSelf());
    EXPECT_TRUE(popup.redCross->ActiveSelf());

    // Calls the handler directly, so neither the layout nor the button's input handling affects
    // the result.
    popup.HandleRVButtonClick();
    world.Seconds(1);
    ASSERT_TRUE(world.waiting.IsCompletedSuccessfully()) << "the popup closed";
    // Starts as the opposite of the expected answer, so a true can only come from the context.
    bool replay = false;
    EXPECT_TRUE(world.context->TryGetAs("replayRound", replay));
    EXPECT_TRUE(replay);
    EXPECT_EQ(world.streak->stats["offlineLeagueWinStreak"], 3);
}

TEST(WinStreakSaveMePopupTest, AnUnfinishedVideoLeavesTheStreakBrokenLogsAndCloses) {
    SaveMeWorld world;
    // Set before the handler runs, because the fake reads it when the video is shown.
    world.ads->completes = false;
    WinStreakSaveMePopup& popup = world.Open();
    popup.HandleRVButtonClick();
    world.Seconds(1);
    ASSERT_TRUE(world.waiting.IsCompletedSuccessfully());
    // Starts as true for the same reason as above: here the popup must have written an explicit
    // false.
    bool replay = true;
    EXPECT_TRUE(world.context->TryGetAs("replayRound", replay));
    EXPECT_FALSE(replay);
    EXPECT_EQ(world.streak->stats["offlineLeagueWinStreak"], 1);
    auto errors = world.debug->Find(Level::Error, "rv failed to complete for the Win Streak Experience");
    // An assertion rather than an expectation, since errors[0] below needs an element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].category, "WinStreakSaveMePopup");
}

TEST(WinStreakSaveMePopupTest, CloseAndPlayAgainLeaveNoAnswer) {
    for (bool playAgain : {false, true}) {
        SCOPED_TRACE(playAgain ? "play again" : "close");
        SaveMeWorld world;
        WinStreakSaveMePopup& popup = world.Open();
        if (playAgain)
            popup.HandlePlayAgainButtonClick();
        else
            popup.HandleCloseButtonClick();
        world.Seconds(1);
        ASSERT_TRUE(world.waiting.IsCompletedSuccessfully());
        // The key must be absent altogether, unlike after an unfinished video, where it is present
        // and false.
        EXPECT_EQ(world.context->Find("replayRound"), nullptr);
        EXPECT_EQ(world.streak->stats["offlineLeagueWinStreak"], 1);
        EXPECT_EQ(world.ads->shows, 0);
    }
}

TEST(WinStreakSaveMePopupTest, TheButtonStyleChoosesThePlainOrTheCountdownButton) {
    for (auto style : {Tarnwick::BoostButtonStyle::Regular, Tarnwick::BoostButtonStyle::Timed}) {
        // Both buttons are checked in both cases, so that exactly one of them is active.
        const bool timed = style == Tarnwick::BoostButtonStyle::Timed;
        SCOPED_TRACE(timed ? "timed" : "regular");
        SaveMeWorld world(style);
        WinStreakSaveMePopup& popup = world.Open();
        EXPECT_EQ(popup.saveMeRegularButton->GetGameObject().ActiveSelf(), !timed);
        EXPECT_EQ(popup.saveMeTimedbutton->GetGameObject().ActiveSelf(), timed);
        if (timed) {
            EXPECT_FLOAT_EQ(popup.saveMeTimedbutton->fillDuration, 5);
            EXPECT_TRUE(popup.saveMeTimedbutton->rvIcon->ActiveSelf()) << "with its video badge";
        }
        world.Seconds(1.5);
        if (!timed) WinStreakWorld::Picture("winstreak_saveme_en.png");
    }
}

// Once the cross has landed the player must still read which streak was lost: the multiplier is drawn
// after (over) both bars of the cross, and its glyphs sit inside the badge, in both languages.
TEST(WinStreakSaveMePopupTest, TheMultiplierStaysReadableOverTheRedCross) {
    for (const char* language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        SaveMeWorld world;
        // The screen size and the language are set before the popup opens, so its first layout
        // already uses them.
        Runtime::Screen::SetSize(540, 960);
        LocalizationManager::Instance()->SetLanguage(language);
        WinStreakSaveMePopup& popup = world.Open();
        world.Seconds(1.5);
        ASSERT_TRUE(popup.redCross->ActiveSelf());
        const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
        const auto score = list.CommandsOf("ScoreText");
        ASSERT_FALSE(score.empty());
        for (const char* bar : {"BarA", "BarB", "Red"}) {
            const auto drawn = list.CommandsOf(bar);
            ASSERT_FALSE(drawn.empty()) << bar;
            // The commands are compared by address: within one contiguous list, a lower address
            // means drawn earlier and so underneath. Comparing with the first score command puts
            // the bars below all of the multiplier's drawing.
            for (const Runtime::DrawCommand* command : drawn)
                EXPECT_LT(command, score.front()) << bar << " is drawn over the multiplier";
        }
        const Runtime::Rect text = list.Bounds(*score.back());
        // The bounds of BarA's first command serve as the badge's extent. Only the horizontal
        // range is compared: with x = 100 and width 80, the text must lie between 100 and 180.
        const Runtime::Rect badge = list.Bounds(*list.CommandsOf("BarA")[0]);
        // An empty text would pass the two range checks below, so it is ruled out first.
        EXPECT_GT(text.width, 0);
        EXPECT_GE(text.x, badge.x);
        EXPECT_LE(text.x + text.width, badge.x + badge.width);
        // The language is part of the name, so the second picture does not overwrite the first.
        WinStreakWorld::Picture((std::string("winstreak_saveme_badge_") + language + ".png").c_str());
    }
}

}  // namespace
}  // namespace WinStreakTests
