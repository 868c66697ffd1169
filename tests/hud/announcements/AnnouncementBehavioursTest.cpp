#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/announcements/AnnouncementTemplates.h"
#include "hud/announcements/BidMetOpponentAnnouncement.h"
#include "hud/announcements/DailyDealStartStampAnnouncement.h"
#include "hud/announcements/LeaguePointsAnnouncement.h"
#include "hud/announcements/NilBidBust.h"
#include "hud/announcements/TrophyEarned.h"
#include "meta/IOfflineLeague.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/hud/announcements/AnnouncementTestSupport.h"
#include "ui/markers/PositionMarkers.h"
#include "ui/themes/ThemeIdentifiers.h"

namespace AnnouncementTests {
namespace {

using TestSupport::RecordingDebug;

// The table's anchors as the game scene lays them out: score boards top left and right, the screen's
// centre, the leagues button, and an avatar icon per seat.
class MarkedWorld : public AnnouncementWorld {
public:
    MarkedWorld() {
        auto& object = Runtime::GameObject::Create("PositionMarkers");
        markers = &object.AddComponent<Tarnwick::PositionMarkers>();
        markers->playerScoreBoardMarker = Marker(-300, 800);
        markers->opponentScoreBoardMarker = Marker(300, 800);
        markers->screenCenterMarker = Marker(0, 0);
        markers->leagueButtonMarker = Marker(0, -850);
        markers->playerAvatarMarker = Marker(0, -600);
        for (const auto& [x, y] : {std::pair{0.0f, -130.0f}, {-150.0f, 0.0f}, {0.0f, 130.0f}, {150.0f, 0.0f}})
            markers->playerCardMarkers.push_back(Marker(x, y + 60));
        const Runtime::Vector2 icons[] = {{0, -600}, {-450, 200}, {0, 650}, {450, 200}};
        Tarnwick::RectRef* slots[] = {&markers->playerAvatarIconRT, &markers->leftOpponentAvatarIconRT,
                                      &markers->partnerAvatarIconRT, &markers->rightOpponentAvatarIconRT};
        for (int seat = 0; seat < 4; ++seat) {
            auto& icon = Runtime::GameObject::Create("Icon" + std::to_string(seat), canvasObject);
            icon.GetTransform().SetSizeDelta({150, 150});
            icon.GetTransform().SetAnchoredPosition(icons[seat]);
            *slots[seat] = Tarnwick::RectRef(&icon.GetTransform());
        }
        loop.RunFrames(1);
    }
    static std::shared_ptr<Tarnwick::MarkerSO> Marker(float x, float y) {
        auto marker = std::make_shared<Tarnwick::MarkerSO>();
        marker->SetMarkerPosition(x, y);
        return marker;
    }

    Tarnwick::PositionMarkers* markers = nullptr;
};

// --- The bid met and its landing ------------------------------------------------------------------------

// The spade lands exactly once however the play ends: skipped in flight (the object's end reports it),
// or played through (it reports it itself and not again when it goes); its data is the caller's context.
TEST(BidMetAnnouncement, TheLandingIsReportedOnceHoweverThePlayEnds) {
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "played through");
        MarkedWorld world;
        auto context = std::make_shared<Context>();
        context->Set("tricks", 4);
        auto play = world.Play("Announcement.BidMet", AnnouncementStyle::TapToSkip, context);
        world.Seconds(0.5);
        ASSERT_TRUE(world.manager->isSkippable);
        if (skip) world.Tap();
        EXPECT_EQ(play.IsCompleted(), skip);
        world.Seconds(2);
        EXPECT_TRUE(play.IsCompletedSuccessfully());
        ASSERT_EQ(world.collisions.size(), 1u);
        EXPECT_EQ(world.collisions.front().get(), context.get());
        EXPECT_FALSE(world.manager->isSkippable);
        EXPECT_EQ(world.skipped.size(), skip ? 1u : 0u);
    }
}

TEST(BidMetAnnouncement, TheSpadeFliesToItsTeamsBoardAndShrinksOnLanding) {
    MarkedWorld world;
    auto play = world.Play("Announcement.BidMet", AnnouncementStyle::DelayNoSkip);
    const Runtime::Ref<Runtime::GameObject> spade =
        world.manager->AnnouncementObject("Announcement.BidMet")->FindInChildren("Spade");
    ASSERT_TRUE(spade);
    world.Seconds(1.4);
    const Runtime::Vector3 landed = spade->GetTransform().LocalPosition();
    EXPECT_NEAR(landed.x, -300, 1);
    EXPECT_NEAR(landed.y, 800, 1);
    world.Seconds(0.25);
    ASSERT_TRUE(spade) << "the announcement is still on";
    EXPECT_FALSE(spade->ActiveSelf());
}

TEST(BidMetOpponentAnnouncement, LandsOnTheOpponentsBoardOnceWhenSkipped) {
    MarkedWorld world;
    int landings = 0;
    NotificationManager::AddObserver("OpponentBidMetSpadeCollision", [&landings](const NotificationPtr& n) {
        ++landings;
        EXPECT_EQ(n->sender, nullptr);
    });
    auto play = world.Play("Announcement.BidMetOpponent", AnnouncementStyle::TapToSkip);
    world.Seconds(0.5);
    world.Tap();
    world.Seconds(2);
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_EQ(landings, 1);
    EXPECT_TRUE(world.collisions.empty());
}

// --- The nil bids ---------------------------------------------------------------------------------------

// The stamp starts on the seat's avatar icon (raised for the player, lowered for the partner); only the
// player's team passes by the centre; each goes to its own team's board.
TEST(NilBidBust, StartsOnTheSeatsAvatarAndGoesToItsTeamsBoard) {
    struct Case {
        std::int32_t seat;
        Runtime::Vector2 start;
        bool byTheCentre;
        Runtime::Vector2 board;
    };
    const Case cases[] = {
        {0, {0, -580}, true, {-300, 800}},
        {1, {-450, 200}, false, {300, 800}},
        {2, {0, 615}, true, {-300, 800}},
        {3, {450, 200}, false, {300, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seat);
        MarkedWorld world;
        auto play = world.Play("Announcement.NilBidBust", AnnouncementStyle::DelayNoSkip, nullptr, c.seat);
        Runtime::GameObject* root = world.manager->AnnouncementObject("Announcement.NilBidBust");
        Runtime::RectTransform& stamp = root->FindInChildren("NilStamp")->GetTransform();
        world.loop.RunFrames(1);
        EXPECT_NEAR(stamp.LocalPosition().x, c.start.x, 1);
        EXPECT_NEAR(stamp.LocalPosition().y, c.start.y, 1);
        world.Seconds(2.05);
        const Runtime::Vector3 middle = stamp.LocalPosition();
        if (c.byTheCentre) {
            EXPECT_NEAR(middle.x, 0, 1);
            EXPECT_NEAR(middle.y, 0, 1);
        } else {
            EXPECT_NEAR(middle.x, c.start.x, 1);
            EXPECT_NEAR(middle.y, c.start.y, 1);
        }
        world.Seconds(0.5);
        EXPECT_NEAR(stamp.LocalPosition().x, c.board.x, 1);
        EXPECT_NEAR(stamp.LocalPosition().y, c.board.y, 1);
        world.Seconds(0.5);
        EXPECT_TRUE(play.IsCompletedSuccessfully());
    }
}

TEST(NilBidBust, TheStampDarkensIntoTheBustLook) {
    MarkedWorld world;
    auto play = world.Play("Announcement.NilBidBust", AnnouncementStyle::DelayNoSkip, nullptr, 1);
    auto* behaviour =
        world.manager->AnnouncementObject("Announcement.NilBidBust")->GetComponent<Tarnwick::Spades::NilBidBust>();
    Runtime::Image* stamp = behaviour->nilBidImage.Get();
    world.loop.RunFrames(1);
    EXPECT_EQ(stamp->GetSprite(), behaviour->nilBidWin);
    world.Seconds(0.8);
    EXPECT_LT(stamp->GetColor().g, 0.1f);
    world.Seconds(0.45);
    EXPECT_EQ(stamp->GetSprite(), behaviour->nilBidBust);
    EXPECT_NEAR(stamp->GetColor().r, behaviour->originalColor.r, 0.01f);
}

// The burst shows beside the card of the seat that played the spade, away from the trick's middle: for
// every seat it covers none of the four cards of the trick (130 x 182 at the markers).
TEST(HighSpadeAnnouncement, BurstsBesideTheCardOfTheSeatThatPlayedItClearOfTheTrick) {
    const Runtime::Vector2 cards[] = {{0, -70}, {-150, 60}, {0, 190}, {150, 60}};
    const Runtime::Vector2 expected[] = {{0, -238}, {-292, 60}, {0, 358}, {292, 60}};
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        MarkedWorld world;
        auto play = world.Play("Announcement.HighSpades", AnnouncementStyle::DelayNoSkip, nullptr, seat);
        Runtime::GameObject* burst =
            world.manager->AnnouncementObject("Announcement.HighSpades")->FindInChildren("Burst");
        world.loop.RunFrames(3);
        const Runtime::Vector3 at = burst->GetTransform().LocalPosition();
        EXPECT_NEAR(at.x, expected[seat].x, 1);
        EXPECT_NEAR(at.y, expected[seat].y, 1);
        const Runtime::Vector2 half = burst->GetTransform().SizeDelta() * 0.5f;
        for (const Runtime::Vector2& card : cards) {
            const bool apart = std::abs(at.x - card.x) >= half.x + 65 || std::abs(at.y - card.y) >= half.y + 91;
            EXPECT_TRUE(apart) << "the burst covers the card at " << card.x << "," << card.y;
        }
        world.Seconds(1.2);
        EXPECT_TRUE(play.IsCompletedSuccessfully());
    }
}

// The spades-broken banner and its spade stand above the trick (its cards up to 270 above the middle of
// the canvas), never over it.
TEST(SpadesBrokenAnnouncement, TheBannerStandsAboveTheTrick) {
    MarkedWorld world;
    auto play = world.Play("Announcement.SpadesBroken", AnnouncementStyle::DelayNoSkip, nullptr, -1);
    Runtime::GameObject* root = world.manager->AnnouncementObject("Announcement.SpadesBroken");
    world.Seconds(0.6);
    for (const char* part : {"Banner", "Spade"}) {
        const Runtime::GameObject* object = root->FindInChildren(part);
        ASSERT_NE(object, nullptr) << part;
        const Runtime::Vector3 at = object->GetTransform().LocalPosition();
        EXPECT_GE(at.y - object->GetTransform().SizeDelta().y / 2, 280) << part;
    }
    world.Seconds(2.5);
    EXPECT_TRUE(play.IsCompletedSuccessfully());
}

// --- Texts and looks from the context -------------------------------------------------------------------

TEST(XPCollect, ShowsTheAmountAndCallsTheActionWhenTheFirstStarLands) {
    MarkedWorld world;
    auto& tray = Runtime::GameObject::Create("XPTrayStar", world.canvasObject);
    tray.GetTransform().SetSizeDelta({60, 60});
    tray.GetTransform().SetAnchoredPosition({-420, 880});
    world.markers->SetXPTrayStarTransform(&tray.GetTransform());
    auto context = std::make_shared<Context>();
    context->Set("xpAmount", 25);
    int landed = 0;
    context->Set("starParticleAction", std::make_shared<std::function<void()>>([&landed] { ++landed; }));
    auto play = world.Play("Announcement.XPCollect", AnnouncementStyle::DelayNoSkip, context);
    Runtime::GameObject* root = world.manager->AnnouncementObject("Announcement.XPCollect");
    world.loop.RunFrames(1);
    EXPECT_EQ(root->FindInChildren("XPAmount")->GetComponent<Runtime::Text>()->GetText(), "+25 XP");
    // The stars are drawn to the tray's star: the attraction target stands on it.
    const Runtime::Vector3 target = root->FindInChildren("ParticlesAttractionTarget")->GetTransform().Position();
    const Runtime::Vector3 star = world.markers->xpTrayStarTarget->Position();
    EXPECT_NEAR(target.x, star.x, 0.5f);
    EXPECT_NEAR(target.y, star.y, 0.5f);
    world.Seconds(2);
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_EQ(landed, 1);
}

TEST(XPLevelUp, ShowsTheNewLevelAndMayBeTappedAway) {
    MarkedWorld world;
    auto context = std::make_shared<Context>();
    context->Set("newLevel", 12);
    auto play = world.Play("Announcement.XPLevelUp", AnnouncementStyle::TapToSkip, context);
    Runtime::GameObject* root = world.manager->AnnouncementObject("Announcement.XPLevelUp");
    world.loop.RunFrames(1);
    EXPECT_EQ(root->FindInChildren("LevelText")->GetComponent<Runtime::Text>()->GetText(), "12");
    world.Seconds(0.6);
    world.Tap();
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_EQ(world.skipped, std::vector<std::string>{"Announcement.XPLevelUp"});
}

TEST(TrophyEarned, TakesTheMetalOfItsTypeAndLogsAnUnknownOne) {
    struct Case {
        Tarnwick::Spades::TrophyType type;
        bool known;
    };
    for (const Case& c : {Case{Tarnwick::Spades::TrophyType::Silver, true}, Case{Tarnwick::Spades::TrophyType::None, false}}) {
        MarkedWorld world;
        auto context = std::make_shared<Context>();
        auto month = Runtime::ShapeTextures::Circle(64);
        context->Set("trophyMonth", std::shared_ptr<const Runtime::Sprite>(month));
        context->Set("trophyType", static_cast<std::int32_t>(c.type));
        auto play = world.Play("Announcement.TrophyEarned", AnnouncementStyle::NoDelay, context);
        auto* trophy = world.manager->AnnouncementObject("Announcement.TrophyEarned")
                           ->GetComponent<Tarnwick::Spades::TrophyEarned>();
        world.loop.RunFrames(1);
        EXPECT_EQ(trophy->trophyImage->GetSprite(), month);
        if (c.known) {
            EXPECT_EQ(trophy->laurelImage->GetColor(), trophy->silverMaterial);
            EXPECT_EQ(trophy->trophyImage->GetColor(), trophy->silverMaterial);
            EXPECT_EQ(trophy->trophyText->GetSprite(), trophy->silverTrophyText);
        } else {
            bool logged = false;
            for (const auto& line : world.Errors()) logged = logged || line == "Trophy Type None not found";
            for (const auto& line : world.debug->Texts(RecordingDebug::Level::Error))
                logged = logged || line == "Trophy Type None not found";
            EXPECT_TRUE(logged);
        }
    }
}

// The jeweled stamp for a jeweled start, flown onto the given target; without a target it stays put.
TEST(DailyDealStartStampAnnouncement, TakesItsLookAndTargetFromTheContext) {
    for (bool withTarget : {true, false}) {
        SCOPED_TRACE(withTarget ? "with a target" : "without a target");
        MarkedWorld world;
        auto& board = Runtime::GameObject::Create("ScoreBoard", world.canvasObject);
        board.GetTransform().SetAnchoredPosition({-300, 820});
        auto context = std::make_shared<Context>();
        context->Set("stampType", 1);
        if (withTarget) context->Set("targetTransform", std::make_shared<Tarnwick::RectRef>(&board.GetTransform()));
        auto play = world.Play("Announcement.DailyDealStartStampAnnouncement", AnnouncementStyle::DelayNoSkip, context);
        auto* stamp = world.manager->AnnouncementObject("Announcement.DailyDealStartStampAnnouncement")
                          ->GetComponent<Tarnwick::Spades::DailyDealStartStampAnnouncement>();
        world.loop.RunFrames(1);
        const Runtime::Vector3 start = stamp->stampImage->GetTransform().Position();
        EXPECT_EQ(stamp->stampImage->GetSprite() == stamp->jeweledStampImage, withTarget);
        world.Seconds(1.45);
        const Runtime::Vector3 end = stamp->stampImage->GetTransform().Position();
        if (withTarget) {
            EXPECT_NEAR(end.x, board.GetTransform().Position().x, 1);
            EXPECT_NEAR(end.y, board.GetTransform().Position().y, 1);
        } else {
            EXPECT_NEAR(end.x, start.x, 0.01f);
            EXPECT_NEAR(end.y, start.y, 0.01f);
        }
        // The stamp's landing is the bid-met landing the daily deal's board listens for.
        EXPECT_EQ(world.collisions.size(), 1u);
        world.Seconds(0.5);
        EXPECT_TRUE(play.IsCompletedSuccessfully());
    }
}

// A league whose streak multiplies the round's points by three.
class StreakLeague final : public Tarnwick::IOfflineLeague {
public:
    bool IsActive() const override { return true; }
    std::int32_t GetCurrentMultiplier() const override { return 3; }
    bool GetWinSteakActive() const override { return streak; }
    std::int32_t GetUsedMultiplier() const override { return 3; }
    bool streak = true;
};

// With the streak on, the multiplied points are shown and the announcement ends itself when they have
// flown; without it the plain points fly and the sequence ends the play.
TEST(LeaguePointsAnnouncement, MultipliedPointsEndTheirOwnAnnouncement) {
    for (bool streak : {true, false}) {
        SCOPED_TRACE(streak ? "streak" : "no streak");
        MarkedWorld world;
        auto league = std::make_shared<StreakLeague>();
        league->streak = streak;
        world.services->AddService<Tarnwick::IOfflineLeague>(league);
        auto play = world.Play("Announcement.LeaguePointsAnnouncement", AnnouncementStyle::DelayNoSkip);
        Runtime::GameObject* root = world.manager->AnnouncementObject("Announcement.LeaguePointsAnnouncement");
        auto* points = root->GetComponent<Tarnwick::Spades::LeaguePointsAnnouncement>();
        world.loop.RunFrames(1);
        EXPECT_EQ(points->pointsTextBox->GetText(), "+10");
        world.Seconds(1.8);
        EXPECT_EQ(play.IsCompleted(), !streak);
        if (streak) {
            EXPECT_EQ(points->multiplierTextBox->GetText(), "+30");
        }
        world.Seconds(2.5);
        EXPECT_TRUE(play.IsCompletedSuccessfully());
    }
}

// --- The catalogue --------------------------------------------------------------------------------------

// Every announcement the game plays has a template, the shipped catalogue names none that is missing,
// and every template plays through the manager to its end and goes, with no error of the manager's.
TEST(AnnouncementTemplates, EveryAnnouncementTheGamePlaysHasATemplateThatPlaysToItsEnd) {
    const std::vector<std::string> played{
        "Announcement.HighSpades", "Announcement.SpadesBroken", "Announcement.BidMet", "Announcement.BidMetOpponent",
        "Announcement.NilBidBust", "Announcement.PlayerTeamNilBidWin", "Announcement.OpponentTeamNilBidWin",
        "Announcement.IncredibleRound", "Announcement.ExcellentRound", "Announcement.RoundComplete",
        "Announcement.WinStreakReviveAnimation", "Announcement.GameOver", "Announcement.GameOver_GameOverText",
        "Announcement.GameOver_BetterLuckNextTime", "Announcement.BidFailed",
        "Announcement.DailyDealStartStampAnnouncement", "Announcement.LeaguePointsAnnouncement",
        "Announcement.TrophyEarned", "Announcement.XPCollect",
        "Announcement.XPLevelUp", std::string(Tarnwick::ThemeSystem::ThemeIdentifiers::AnnouncementGameOver)};
    const auto& ids = Tarnwick::Spades::AnnouncementTemplates::Ids();
    for (const auto& name : played)
        EXPECT_NE(std::find(ids.begin(), ids.end(), name), ids.end()) << name << " has no template";

    std::ifstream file(std::filesystem::path(SPADES_RESOURCES_DIR) / "GameAssets" / "Announcements.json");
    ASSERT_TRUE(file) << "the shipped announcement catalogue";
    const auto shipped = nlohmann::json::parse(file);
    // The calendar's stamp is the daily deal's own announcement (tests/dailydeal/calendar plays it).
    const std::vector<std::string> builtByTheDailyDeal{"Announcement.CalendarDayStamp"};
    for (const auto& [name, entry] : shipped.at("assets").items()) {
        const bool dailyDeal =
            std::find(builtByTheDailyDeal.begin(), builtByTheDailyDeal.end(), name) != builtByTheDailyDeal.end();
        EXPECT_TRUE(dailyDeal || std::find(ids.begin(), ids.end(), name) != ids.end())
            << name << " is shipped without a template";
        if (entry.contains("template")) {
            EXPECT_EQ(entry.at("template"), name);
        }
    }

    MarkedWorld world;
    for (const auto& name : ids) {
        SCOPED_TRACE(name);
        auto play = world.Play(name, AnnouncementStyle::DelayNoSkip, std::make_shared<Context>(), 0);
        const Runtime::Ref<Runtime::GameObject> object = world.manager->AnnouncementObject(name);
        ASSERT_TRUE(object);
        EXPECT_FALSE(play.IsCompleted());
        world.Seconds(4);
        EXPECT_TRUE(play.IsCompletedSuccessfully());
        EXPECT_FALSE(object);
    }
    EXPECT_TRUE(world.debug->Errors().empty()) << world.debug->Errors().front().text;
    EXPECT_EQ(world.manager->ActiveAnnouncementCount(), 0u);
}

}  // namespace
}  // namespace AnnouncementTests
