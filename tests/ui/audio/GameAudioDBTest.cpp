/*
 * Follows the sound catalogue from JSON to playable clips: from the shipped resources, from broken
 * text, and through the template that builds a whole audio system. Bad data does not stop the
 * loader; it logs an error and leaves the sound without a clip, so these tests check the log as
 * well as the result. The template test also replaces the process-wide data folders and puts them
 * back at the end.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "runtime/audio/AudioClip.h"
#include "runtime/io/DataFolders.h"
#include "runtime/scene/TemplateRegistry.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/ui/audio/AudioSystemTestSupport.h"
#include "ui/audio/AudioTemplates.h"
#include "ui/audio/GameAudioDB.h"

namespace {

using AudioSystemTest::AudioWorld;
using Tarnwick::Spades::AudioClipSO;
using Tarnwick::Spades::GameAudioDB;
using Tarnwick::Spades::GameAudioDBLoader;

class GameAudioDBTest : public AudioWorld {};

TEST_F(GameAudioDBTest, TheShippedCatalogueGivesEverySoundAShippedClip) {
    // Capture starts before the load, so an error logged while reading the catalogue is counted.
    RuntimeTest::LogCapture log;
    const auto content = GameAudioDBLoader::LoadFile(SPADES_RESOURCES_DIR);
    EXPECT_EQ(log.ErrorCount(), 0) << (log.Errors().empty() ? "" : log.Errors().front());
    const GameAudioDB& db = content.sounds;
    const AudioClipSO* singles[] = {&db.popupButtonClick, &db.bidButtonClick, &db.trickWon,     &db.roundComplete,
                                    &db.excellentRound,   &db.incredibleRound, &db.bidMet,      &db.spadesBroken,
                                    &db.roundOverShow,    &db.moreDetails,     &db.lessDetails, &db.scoreTicker};
    for (const AudioClipSO* clip : singles) {
        ASSERT_TRUE(clip->audioClip);
        EXPECT_GT(clip->audioClip->Length(), 0.0);
        EXPECT_LT(clip->audioClip->Length(), 4.0) << clip->audioClip->Name() << ": effects stay short";
    }
    // Playing a card picks a random take, so fewer than two would make every card sound alike.
    ASSERT_GE(db.playCard.clipsList.size(), 2u);
    for (const auto& take : db.playCard.clipsList) EXPECT_TRUE(take);
    ASSERT_TRUE(content.backgroundMusic);
    EXPECT_EQ(content.backgroundMusic->Name(), "Audio/MusicBed");
}

TEST_F(GameAudioDBTest, BadDataIsLoggedNamingTheFileAndStaysSilent) {
    struct Case {
        const char* what;
        const char* json;
        const char* logged;
    };
    // Each row breaks one thing. In the fifth, only the lower-case "w" is wrong, which shows that
    // names are matched by case.
    const Case cases[] = {
        {"not JSON", "{ playCard: ", "not a JSON object"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"a number for a path", R"({"trickWon": 3})", "\"trickWon\" is not a sound's resource path"},
        {"a list that is not", R"({"playCard": "Audio/CardPlay"})", "\"playCard\" is not a list"},
        {"a name the catalogue lacks", R"({"trickwon": "Audio/TrickGather"})", "no sound called \"trickwon\""},
        {"a missing file", R"({"trickWon": "Audio/NoSuchSound"})", "NoSuchSound"},
        {"an entry left out", R"({})", "\"scoreTicker\" is missing"},
    };
    for (const Case& c : cases) {
        RuntimeTest::LogCapture log;
        const auto content = GameAudioDBLoader::FromJson(c.json, "Broken.json", SPADES_RESOURCES_DIR);
        // One matching error is enough, since a short document can cause several: a row that sets
        // only "trickWon" also lacks "scoreTicker".
        EXPECT_TRUE(log.AnyErrorContains(c.logged)) << c.what;
        // No row gives "trickWon" a usable path, so it must stay without a clip in all of them.
        EXPECT_FALSE(content.sounds.trickWon.audioClip) << c.what;
    }
    RuntimeTest::LogCapture log;
    GameAudioDBLoader::LoadFile(SPADES_RESOURCES_DIR, "Audio/Missing.json");
    EXPECT_TRUE(log.AnyErrorContains("Missing.json"));
}

TEST_F(GameAudioDBTest, TheTemplateMakesALoopingMusicSourceAndLoadsTheCatalogue) {
    std::optional<Runtime::DataFolders> saved;
    // An empty value records that no folders were set, so that state can be restored too.
    if (Runtime::DataFolders::HasCurrent()) saved = Runtime::DataFolders::Current();
    // The folders must be set before Instantiate, because the template finds the catalogue through
    // them.
    Runtime::DataFolders::SetCurrent(
        Runtime::DataFolders(SPADES_RESOURCES_DIR, SPADES_RESOURCES_DIR, SPADES_RESOURCES_DIR));
    Runtime::TemplateRegistry registry;
    Tarnwick::Spades::AudioTemplates::RegisterAudioTemplates(registry);
    auto& root = registry.Instantiate(Tarnwick::Spades::AudioTemplates::AudioSystemId);
    auto* audio = root.GetComponent<Tarnwick::Spades::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(Tarnwick::Spades::AudioSystem::Instance(), audio);
    // Checked before the music starts, so looping comes from the template and not from
    // StartBackgroundMusic.
    EXPECT_TRUE(audio->musicSource->Loop());
    EXPECT_EQ(audio->musicSource->Group(), Runtime::AudioGroup::Music);
    EXPECT_EQ(audio->sfxSource->Group(), Runtime::AudioGroup::SFX);
    ASSERT_TRUE(audio->gameAudioDB.popupButtonClick.audioClip);
    audio->StartBackgroundMusic();
    EXPECT_EQ(audio->musicSource->Clip()->Name(), "Audio/MusicBed");
    // The folders are shared by the whole process; left in place, they would leak into later
    // tests.
    if (saved)
        Runtime::DataFolders::SetCurrent(*saved);
    else
        Runtime::DataFolders::ClearCurrent();
}

}  // namespace
