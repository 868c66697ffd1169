/*
 * Checks where a game's rules come from. The helper reads one remote JSON text, parses it once per
 * process and picks a rule set by id: the one set or remembered in this process, else the stored
 * one, else the document's default. The player's settings then adjust the standard rules on each
 * request, while the first games' rules stay as written. Where a rule set cannot be found,
 * built-in fallbacks and a logged error take its place. The fixture replaces the remote source,
 * the store and the logger.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rules/SpadesGameRulesHelper.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "foundation/support/RecordingDebug.h"
#include "foundation/support/ScopedServices.h"

namespace {

using Tarnwick::Spades::SpadesGameBoardConfig;
using Tarnwick::Spades::SpadesGameRulesHelper;

using TestSupport::RecordingDebug;

// Two rule sets; the 500 one has a floor of -300 and a blind bonus of 7 so that the settings' changes show.
constexpr const char* kRules = R"({
  "ftue": {"_scoreTarget":150,"_nilBidScore":40,"_nilBidPenaltyScore":-40,"_bagPenaltyScore":-40,
           "_useBrokenSpades":true,"_scoreBottom":-200,"_startingSeat":2,"_bidMetPoints":10,"_bidFailPenalty":-10},
  "standardConfigs": {
    "short": {"_scoreTarget":250,"_nilBidScore":50,"_nilBidPenaltyScore":-50,"_bagPenaltyScore":-50,
              "_scoreBottom":-200,"_startingSeat":-1,"_bidMetPoints":10,"_bidFailPenalty":-10},
    "long":  {"_scoreTarget":500,"_nilBidScore":100,"_nilBidPenaltyScore":-100,"_nilBidBlindBonus":7,
              "_bagPenaltyTarget":10,"_bagPenaltyScore":-100,"_useBrokenSpades":true,"_scoreBottom":-300,
              "_startingSeat":-1,"_bidFailPenalty":-10}
  },
  "validStandardOptions": ["short", "long"],
  "defaultRuleSet": "long"
})";

class SpadesGameRulesHelperTest : public ::testing::Test {
protected:
    // The members are ready before this body runs, so the memory store can be shared here. The
    // store it replaces is kept for the destructor to put back.
    SpadesGameRulesHelperTest() {
        Tarnwick::ProcessState::ResetForTests();
        previousStore = Runtime::KeyValueStore::SetShared(store);
        services.container->AddService<IDebug>(debug);
        UseRemote(kRules);
    }
    ~SpadesGameRulesHelperTest() override {
        // The reset runs while the memory store is still the shared one, so nothing it does can
        // touch the store that was there before.
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    // nullopt: the variable is not set, so the reader gets its default.
    void UseRemote(std::optional<std::string> text) {
        remote = std::move(text);
        // Installing a source also makes the helper read again, which the test of broken texts
        // relies on for each text. Assigning the remote text alone does not have that effect. The
        // source captures the fixture, so it must not be called after the fixture is gone.
        SpadesGameRulesHelper::SetRemoteVariableSourceForTests(
            [this](const std::string& name, const std::string& defaultValue) {
                ++reads;
                EXPECT_EQ(name, "gameRules.config");
                return remote.value_or(defaultValue);
            });
    }

    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::optional<std::string> remote;
    int reads = 0;
};

const std::string kMissingStandard(const std::string& id) {
    return "SpadesGameRules Standard config requested but it didn't exist for the CurrentScoringRulesId (" + id +
           ")! Big problem, please investigate, probably bad data";
}
const std::string kMissingFtue =
    "SpadesGameRules FTUE config requested but it didn't exist! Big problem, please investigate, probably bad data";

TEST_F(SpadesGameRulesHelperTest, NoRemoteValueGivesTheFallbacks) {
    UseRemote(std::nullopt);
    // The last argument is the nil penalty, so a failed nil costs 100 here and 50 in the first
    // games' rules.
    EXPECT_EQ(SpadesGameRulesHelper::GetStandardConfig(),
              SpadesGameBoardConfig(500, 10, -10, 100, 100, 10, -100, true, -200, -1, -100));
    EXPECT_EQ(SpadesGameRulesHelper::GetFTUEConfig(),
              SpadesGameBoardConfig(250, 10, -10, 50, 0, 10, -50, true, -200, 1, -50));
    // Without a document there is no default id either, so the first message has an empty id. An
    // unset variable is not a parse failure, which is why no exception is logged.
    EXPECT_EQ(debug->Texts("error"), (std::vector<std::string>{kMissingStandard(""), kMissingFtue}));
    EXPECT_TRUE(SpadesGameRulesHelper::GetStandardScoringOptions().empty());
    EXPECT_TRUE(debug->Texts("exception").empty());
}

TEST_F(SpadesGameRulesHelperTest, BrokenRemoteTextIsLoggedAndGivesTheFallbacks) {
    // The texts fail in different ways: invalid JSON, an array where an object is needed, and a
    // word where a number is needed. The last one has a single bad member, yet the whole document
    // is given up.
    for (const char* text : {"{not json", "[1,2]", R"({"standardConfigs":{"long":{"_scoreTarget":"many"}}})"}) {
        UseRemote(text);
        debug->Clear();
        EXPECT_EQ(SpadesGameRulesHelper::GetStandardConfig().ScoreTarget(), 500) << text;
        EXPECT_EQ(SpadesGameRulesHelper::GetFTUEConfig().ScoreTarget(), 250) << text;
        // Two getters ask but one exception is logged, so the failed parse is remembered and not
        // repeated. The missing rule sets are still reported once per getter.
        EXPECT_EQ(debug->Texts("exception").size(), 1u) << text;
        EXPECT_EQ(debug->Texts("error").size(), 2u) << text;
    }
}

TEST_F(SpadesGameRulesHelperTest, RemoteRuleSetsAreReadOnceAndUsedAsTheySay) {
    const SpadesGameBoardConfig standard = SpadesGameRulesHelper::GetStandardConfig();
    EXPECT_EQ(standard, SpadesGameBoardConfig(500, 0, -10, 100, 7, 10, -100, true, -300, -1, -100));
    EXPECT_EQ(standard.BidMetPoints(), 0);  // left out of the remote rule set, so 0 points per made trick
    // The remote text leaves out the bag target and the blind bonus, so both are 0 and not the
    // fallback's values.
    EXPECT_EQ(SpadesGameRulesHelper::GetFTUEConfig(),
              SpadesGameBoardConfig(150, 10, -10, 40, 0, 0, -40, true, -200, 2, -40));
    EXPECT_EQ(SpadesGameRulesHelper::GetStandardScoringOptions(), (std::vector<std::string>{"short", "long"}));
    EXPECT_TRUE(debug->Texts("error").empty());

    remote = R"({"defaultRuleSet":"short"})";  // a later change is not seen in the same process
    EXPECT_EQ(SpadesGameRulesHelper::GetStandardConfig().ScoreTarget(), 500);
    // The count covers the requests for both rule sets, the options and the last repeat.
    EXPECT_EQ(reads, 1);
}

TEST_F(SpadesGameRulesHelperTest, TheRuleSetIdComesFromThePickTheStoreOrTheDefault) {
    EXPECT_EQ(SpadesGameRulesHelper::GetCurrentScoringRulesId(), "long");

    // The value goes straight into the store, as if an earlier run of the app had saved it.
    store->SetString("playerSetTargetScoringRules", "short");
    EXPECT_EQ(SpadesGameRulesHelper::GetCurrentScoringRulesId(), "short");  // the default was not remembered
    EXPECT_EQ(SpadesGameRulesHelper::GetStandardConfig().ScoreTarget(), 250);
    store->SetString("playerSetTargetScoringRules", "long");
    EXPECT_EQ(SpadesGameRulesHelper::GetCurrentScoringRulesId(), "short");  // the stored one was

    SpadesGameRulesHelper::SetCurrentScoringRulesId("long");
    EXPECT_EQ(SpadesGameRulesHelper::GetCurrentScoringRulesId(), "long");
    // The store still held this same id from the lines above. Blanking it first proves that the
    // value read at the end was put there by the queued write.
    store->SetString("playerSetTargetScoringRules", "");
    Tarnwick::PrefsManager::InternalSave();  // the queued write
    EXPECT_EQ(store->GetString("playerSetTargetScoringRules"), "long");
}

TEST_F(SpadesGameRulesHelperTest, AStoredRuleSetThatIsGoneGivesTheFallback) {
    store->SetString("playerSetTargetScoringRules", "retired");
    EXPECT_EQ(SpadesGameRulesHelper::GetStandardConfig().ScoreTarget(), 500);
    // The target of 500 is the same in the fallback and in the document's default rule set. The 10
    // points per bid trick tell them apart, since the default set has 0, so an unknown id does not
    // lead to the default set.
    EXPECT_EQ(SpadesGameRulesHelper::GetStandardConfig().BidMetPoints(), 10);
    EXPECT_EQ(debug->Texts("error").front(), kMissingStandard("retired"));
    // The unknown id is left in the store, so it would work again if the rule set came back.
    EXPECT_EQ(store->GetString("playerSetTargetScoringRules"), "retired");
}

// The settings are read at each request and applied to a copy. Cases that expect the remote floor
// of -300 come after cases that changed it, so the parsed rules must stay untouched.
TEST_F(SpadesGameRulesHelperTest, SettingsAdjustTheStandardRules) {
    // An empty optional means the setting was never stored, which differs from a stored 0: the
    // first keeps the remote value, the second switches the rule off.
    struct Case {
        std::optional<int> mercy;
        std::optional<int> blindNil;
        int scoreBottom;
        int blindBonus;
    };
    const int none = SpadesGameBoardConfig::NoScoreBottom;
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, -300, 7},  // the remote values stand
        {1, std::nullopt, -200, 7},             // mercy rule on: the usual floor
        {0, std::nullopt, none, 7},             // mercy rule off: no floor at all, not a floor of 0
        {2, std::nullopt, none, 7},
        {std::nullopt, 1, -300, 100},           // blind nil on: the bonus is the nil score
        {std::nullopt, 0, -300, 0},             // blind nil off: never offered
        {std::nullopt, 5, -300, 0},
        {1, 1, -200, 100},
    };
    for (const auto& c : cases) {
        // Clearing the store removes the previous case's settings. No rule set id is stored
        // either, so each case uses the default set.
        store->DeleteAll();
        if (c.mercy) store->SetInt("settingsMercyRule", *c.mercy);
        if (c.blindNil) store->SetInt("settingsBlindNil", *c.blindNil);
        const auto config = SpadesGameRulesHelper::GetStandardConfig();
        EXPECT_EQ(config.ScoreBottom(), c.scoreBottom) << c.mercy.value_or(-1) << "/" << c.blindNil.value_or(-1);
        EXPECT_EQ(config.NilBidBlindBonus(), c.blindBonus) << c.mercy.value_or(-1) << "/" << c.blindNil.value_or(-1);
        // The settings change the floor and the blind bonus; the target and the nil score stay as
        // the remote text has them.
        EXPECT_EQ(config.ScoreTarget(), 500);
        EXPECT_EQ(config.NilBidScore(), 100);
    }
    // The first games' rules ignore the settings.
    store->SetInt("settingsMercyRule", 0);
    store->SetInt("settingsBlindNil", 1);
    // Applied here, these settings would remove the floor and raise the blind bonus to the nil
    // score of 40.
    EXPECT_EQ(SpadesGameRulesHelper::GetFTUEConfig().ScoreBottom(), -200);
    EXPECT_EQ(SpadesGameRulesHelper::GetFTUEConfig().NilBidBlindBonus(), 0);
}

}  // namespace
