/*
 * Pins down the value object that holds a board's scoring rules. One group of checks covers the
 * constructors, whose argument orders differ from each other, and the setters. The other covers
 * the JSON form, where zeros and false are left out on writing and read back as such, so a round
 * trip loses nothing. Both groups share a helper that compares a config field by field with a
 * plain list of expected values.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/rules/SpadesGameBoardConfig.h"
#include "foundation/core/JsonExtensions.h"

namespace {

using Tarnwick::Spades::SpadesGameBoardConfig;

// The order here is that of the JSON members, not of any constructor. Neighbouring ints can be
// swapped without a compile error, so the lists below have to be checked against this order.
struct Fields {
    int scoreTarget, nilBidScore, nilBidPenaltyScore, nilBidBlindBonus, bagPenaltyTarget, bagPenaltyScore;
    bool useBrokenSpades;
    int scoreBottom, startingSeat, bidMetPoints, bidFailPenalty;
};

// Expectations rather than assertions are used, so one run reports each field that differs.
void ExpectFields(const SpadesGameBoardConfig& c, const Fields& f) {
    EXPECT_EQ(c.ScoreTarget(), f.scoreTarget);
    EXPECT_EQ(c.NilBidScore(), f.nilBidScore);
    EXPECT_EQ(c.NilBidPenaltyScore(), f.nilBidPenaltyScore);
    EXPECT_EQ(c.NilBidBlindBonus(), f.nilBidBlindBonus);
    EXPECT_EQ(c.BagPenaltyTarget(), f.bagPenaltyTarget);
    EXPECT_EQ(c.BagPenaltyScore(), f.bagPenaltyScore);
    EXPECT_EQ(c.UseBrokenSpades(), f.useBrokenSpades);
    EXPECT_EQ(c.ScoreBottom(), f.scoreBottom);
    EXPECT_EQ(c.StartingSeat(), f.startingSeat);
    EXPECT_EQ(c.BidMetPoints(), f.bidMetPoints);
    EXPECT_EQ(c.BidFailPenalty(), f.bidFailPenalty);
}

TEST(SpadesGameBoardConfigTest, ConstructorsSetTheirArgumentsOverTheInitialValues) {
    // Default construction is not all zeros: it sets a target, penalties, a floor and the points
    // for a bid. The single argument replaces the target and leaves the rest.
    ExpectFields(SpadesGameBoardConfig(), {500, 0, -100, 0, 0, -100, false, -200, -1, 10, -10});
    ExpectFields(SpadesGameBoardConfig(250), {250, 0, -100, 0, 0, -100, false, -200, -1, 10, -10});
    // (scoreTarget, nilBidScore, nilBidBlindBonus, nilBidPenaltyScore, bagPenaltyTarget, bagPenaltyScore,
    //  useBrokenSpades, scoreBottom, startingSeat): every value distinct, so a swap shows.
    ExpectFields(SpadesGameBoardConfig(1, 2, 3, 4, 5, 6, true, 8, 9), {1, 2, 4, 3, 5, 6, true, 8, 9, 10, -10});
    // (scoreTarget, bidMetPoints, bidFailPenalty, nilBidScore, nilBidBlindBonus, bagPenaltyTarget,
    //  bagPenaltyScore, useBrokenSpades, scoreBottom, startingSeat, nilBidPenaltyScore)
    ExpectFields(SpadesGameBoardConfig(1, 2, 3, 4, 5, 6, 7, true, 9, 10, 11), {1, 4, 11, 5, 6, 7, true, 9, 10, 2, 3});
}

TEST(SpadesGameBoardConfigTest, Setters) {
    SpadesGameBoardConfig config;
    config.SetScoreBottom(-350);
    config.SetBlindNilBonus(75);
    EXPECT_EQ(config.ScoreBottom(), -350);
    EXPECT_EQ(config.NilBidBlindBonus(), 75);
    EXPECT_TRUE(config.HasScoreBottom());
    // No floor is represented by a reserved value in the same field, so callers have to ask
    // whether there is a floor before comparing a score with it.
    config.SetScoreBottom(SpadesGameBoardConfig::NoScoreBottom);
    EXPECT_FALSE(config.HasScoreBottom());
}

TEST(SpadesGameBoardConfigTest, JsonUsesTheFieldNamesAndLeavesOutZeros) {
    // The nil score, blind bonus, bag target and broken-spades flag are zero or false, so they are
    // missing. The starting seat of -1 is written because it is not zero.
    EXPECT_EQ(JsonExtensions::ToJson(SpadesGameBoardConfig()),
              R"({"_scoreTarget":500,"_nilBidPenaltyScore":-100,"_bagPenaltyScore":-100,"_scoreBottom":-200,)"
              R"("_startingSeat":-1,"_bidMetPoints":10,"_bidFailPenalty":-10})");

    // No argument is zero or false, so all eleven members appear in the text.
    const SpadesGameBoardConfig full(250, 20, -20, 50, 25, 10, -50, true, -300, 1, -50);
    EXPECT_EQ(JsonExtensions::ToJson(full),
              R"({"_scoreTarget":250,"_nilBidScore":50,"_nilBidPenaltyScore":-50,"_nilBidBlindBonus":25,)"
              R"("_bagPenaltyTarget":10,"_bagPenaltyScore":-50,"_useBrokenSpades":true,"_scoreBottom":-300,)"
              R"("_startingSeat":1,"_bidMetPoints":20,"_bidFailPenalty":-20})");
    EXPECT_EQ(JsonExtensions::FromJson<SpadesGameBoardConfig>(JsonExtensions::ToJson(full)), full);

    // A missing member is 0 or false, not the initial value: remote rule sets must spell out every number.
    ExpectFields(JsonExtensions::FromJson<SpadesGameBoardConfig>("{}"), {0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0});
    // The name must match with its underscore. The second member comes later in the text and would
    // turn 300 into 1 if it were accepted.
    ExpectFields(JsonExtensions::FromJson<SpadesGameBoardConfig>(R"({"_scoreTarget":300,"scoreTarget":1})"),
                 {300, 0, 0, 0, 0, 0, false, 0, 0, 0, 0});

    // The reserved value for no floor has to survive the trip as well, or a reloaded game would
    // gain a floor.
    SpadesGameBoardConfig noFloor;
    noFloor.SetScoreBottom(SpadesGameBoardConfig::NoScoreBottom);
    EXPECT_EQ(JsonExtensions::FromJson<SpadesGameBoardConfig>(JsonExtensions::ToJson(noFloor)), noFloor);
}

}  // namespace
