#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/NullAudioDevice.h"
#include "tests/app/table/TablePlayer.h"
#include "ui/audio/AudioSystem.h"
#include "ui/popups/dialog/GenericDialogPopup.h"

namespace {

using AppTests::LaunchWorld;
using AppTests::TablePlayer;
using Runtime::NullAudioDevice;
using Tarnwick::Spades::GameController;

std::vector<NullAudioDevice::Record> Plays() {
    auto* device = Runtime::AudioSystem::Current().RecordingDevice();
    return device ? device->Records(NullAudioDevice::RecordKind::Play) : std::vector<NullAudioDevice::Record>{};
}

// Heard: played with a gain above silence, in the given group, from a clip whose name mentions `clip`.
int Heard(const std::vector<NullAudioDevice::Record>& plays, const std::string& clip, Runtime::AudioGroup group) {
    return static_cast<int>(std::count_if(plays.begin(), plays.end(), [&](const NullAudioDevice::Record& r) {
        return r.group == group && r.gain > 0.01f && r.clip.find(clip) != std::string::npos;
    }));
}

// A fresh installation plays a round with its music and effects on: the music bed under the table, a
// slide for every card dealt and played, a sweep for every gathered trick and a tap for the bid.
TEST(TableSound, AFreshInstallationPlaysARoundWithMusicAndEffects) {
    LaunchWorld world;
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    TablePlayer person(world);
    for (int frame = 0; frame < 40000 && person.roundsOver == 0; ++frame) {
        person.Step();
        ASSERT_FALSE(person.Stalled()) << person.StallReport();
    }
    ASSERT_EQ(person.roundsOver, 1);

    auto* audio = Tarnwick::Spades::AudioSystem::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->MusicEnabled());
    EXPECT_TRUE(audio->SfxEnabled());
    const auto plays = Plays();
    EXPECT_GE(Heard(plays, "MusicBed", Runtime::AudioGroup::Music), 1);
    const int cards = Heard(plays, "CardPlay", Runtime::AudioGroup::SFX) + Heard(plays, "CardDeal", Runtime::AudioGroup::SFX);
    EXPECT_GE(cards, 52);
    EXPECT_GE(Heard(plays, "TrickGather", Runtime::AudioGroup::SFX), 13);
    EXPECT_GE(Heard(plays, "ButtonTap", Runtime::AudioGroup::SFX), 1);
    // Effects sit under the music: neither group is turned down to nothing.
    const auto& mixer = Runtime::AudioSystem::Current().Mixer();
    EXPECT_GT(mixer.Decibels(Runtime::AudioGroup::SFX), Runtime::AudioMixer::SilentDecibels);
    EXPECT_GT(mixer.Decibels(Runtime::AudioGroup::Music), Runtime::AudioMixer::SilentDecibels);
}

// The player's stored choice outlives the shipped defaults: effects switched off stay off, and nothing
// plays on the effects group while the music goes on.
TEST(TableSound, EffectsSwitchedOffStayOffAtTheTable) {
    LaunchWorld world;
    world.store->SetInt(std::string(Tarnwick::Spades::AudioSystem::SfxEnabledPrefsKey), 0);
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    TablePlayer person(world);
    for (int frame = 0; frame < 40000 && person.humanCards < 2; ++frame) {
        person.Step();
        ASSERT_FALSE(person.Stalled()) << person.StallReport();
    }
    ASSERT_GE(person.humanCards, 2);
    auto* audio = Tarnwick::Spades::AudioSystem::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->MusicEnabled());
    EXPECT_FALSE(audio->SfxEnabled());
    const auto plays = Plays();
    EXPECT_GE(Heard(plays, "MusicBed", Runtime::AudioGroup::Music), 1);
    EXPECT_TRUE(std::none_of(plays.begin(), plays.end(),
                             [](const NullAudioDevice::Record& r) { return r.group == Runtime::AudioGroup::SFX; }));
}

// A player past the first game plays the standard game of the shipped settings offline: 500 points, a
// penalty every 10 bags, and the blind-nil question before each bid. The question closed without an
// answer (as the back key closes it) is a no, and the round goes on.
TEST(StandardRules, AnOfflineStandardGameCountsBagsAndOffersBlindNil) {
    LaunchWorld world;
    world.store->SetString("Statistics", R"([{"name":"lifetimeGameCount","amount":1}])");
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    TablePlayer person(world);
    int blindNilAsked = 0;
    person.intercept = [&](TablePlayer&) {
        if (auto* popups = Tarnwick::Spades::PopupManager::Resolve())
            for (const auto& popup : popups->CurrentOpenPopups()) {
                auto* dialog = dynamic_cast<Tarnwick::Spades::GenericDialogPopup*>(popup.Get());
                std::string title;
                if (dialog && !dialog->IsClosing() && dialog->CurrentContext() &&
                    dialog->CurrentContext()->TryGetAs(Tarnwick::Spades::GenericDialogPopup::TitleLocKeyKey, title) &&
                    title == "BlindNil_Title") {
                    ++blindNilAsked;
                    dialog->Close().Forget();
                    return true;
                }
            }
        return false;
    };
    for (int frame = 0; frame < 40000 && person.roundsOver == 0; ++frame) {
        person.Step();
        ASSERT_FALSE(person.Stalled()) << person.StallReport();
    }
    ASSERT_EQ(person.roundsOver, 1);
    ASSERT_NE(GameController::instance(), nullptr);
    ASSERT_TRUE(GameController::instance()->currentGameBoard);
    const auto& rules = GameController::instance()->currentGameBoard->Config();
    EXPECT_EQ(rules.ScoreTarget(), 500);
    EXPECT_EQ(rules.BagPenaltyTarget(), 10);
    EXPECT_EQ(rules.BagPenaltyScore(), -100);
    EXPECT_EQ(rules.NilBidBlindBonus(), 100);
    EXPECT_EQ(blindNilAsked, 1);
    EXPECT_EQ(person.humanBids.size(), 1u);  // asked, answered no, and the bid was made on the carousel
    for (const std::string& error : world.errors) EXPECT_EQ(error.find("config requested but it didn't exist"), std::string::npos) << error;
}

}  // namespace
