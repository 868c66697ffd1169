/*
 * Drives the loading of computer player profiles from JSON into a static table, with both
 * handwritten documents and the ones the game ships. Tests that need their own text write it to a
 * scoped streaming folder, load it through a container on the fixture's frame loop, and then
 * inspect the returned failures and the static table. Damaged documents are expected to report
 * exactly one failure while keeping the profiles that precede the damage. Because the table is
 * reached without a container, process state is reset around each test, and again between loads
 * where one test checks several documents.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/ai/IDataDrivenProcessor.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "engine/players/SpadesDataDrivenPlayer.h"
#include "foundation/core/ProcessState.h"
#include "rules/data/DataAIProfile.h"
#include "rules/data/DataDefinition.h"
#include "rules/data/GameData.h"
#include "rules/data/GameDataTestSupport.h"
#include "rules/data/ProviderShippedTables.h"
#include "runtime/core/FrameLoop.h"
#include "tests/runtime/core/LogCapture.h"

namespace {

using testing::HasSubstr;
using GameDataTestSupport::RecordingDebug;
using GameDataTestSupport::RunToEnd;
using Tarnwick::DataLoadError;
using Tarnwick::DataLoadFailure;
using Tarnwick::SpadesAIDataContainer;

class SpadesAIDataContainerTest : public ::testing::Test {
protected:
    // The reset runs on both sides of a test, so that it neither starts with profiles left in the
    // static table nor leaves its own to the next one.
    void SetUp() override { Tarnwick::ProcessState::ResetForTests(); }
    void TearDown() override { Tarnwick::ProcessState::ResetForTests(); }

    // Runs the load to its end on the fixture's loop and returns what failed; an empty list means
    // success.
    std::vector<DataLoadFailure> LoadProvider(SpadesAIDataContainer& provider) {
        return GameDataTestSupport::LoadFailures(loop, provider);
    }

    // Kept without an extension, because failures report the path in this form. Tests add ".json"
    // only when they write the document.
    static constexpr const char* path = "GameData/AIProfiles/CoreSpadesDifficulties";
    Runtime::FrameLoop loop;
};

// Adds a folder that the test fills itself. Tests of the shipped documents use the base fixture
// instead and point the streaming root at the real resources.
class SpadesAIDataContainerFolderTest : public SpadesAIDataContainerTest {
protected:
    GameDataTestSupport::ScopedStreamingFolder folder;
};

TEST_F(SpadesAIDataContainerFolderTest, LoadsTheProfileDocumentIntoTheStaticTable) {
    folder.Write(path,
                 R"({"profileByName": {"Easy": {"name": "Easy", "weightThreshold": 0.25, "utility": 1},
                                       "Hard": {"name": "Hard", "utility": 3}}})",
                 ".json");
    auto container = std::make_shared<SpadesAIDataContainer>();
    ASSERT_TRUE(LoadProvider(*container).empty());

    EXPECT_EQ(SpadesAIDataContainer::Instance(), container);
    const auto rows = container->GetConfiguration();
    ASSERT_EQ(rows->size(), 2u);
    // Rows come out as a base type, so the cast also proves which type the loader built. It gives
    // null for another type, hence the check before the field is read.
    const auto easy = std::dynamic_pointer_cast<const Tarnwick::DataAIProfile>(rows->at("Easy"));
    ASSERT_NE(easy, nullptr);
    EXPECT_FLOAT_EQ(easy->weightThreshold, 0.25f);
    EXPECT_EQ(container->ConfigurationType(), std::type_index(typeid(Tarnwick::DataAIProfile)));
}

// A document that was never written is no error and yields an empty table, while one that breaks
// off after the colon yields one failure carrying the path.
TEST_F(SpadesAIDataContainerFolderTest, AnAbsentDocumentGivesNoProfilesAndABrokenOneFailsWithItsPath) {
    auto absent = std::make_shared<SpadesAIDataContainer>();
    EXPECT_TRUE(LoadProvider(*absent).empty());
    EXPECT_TRUE(absent->GetConfiguration()->empty());

    folder.Write(path, "{\"profileByName\": ", ".json");
    auto broken = std::make_shared<SpadesAIDataContainer>();
    const auto failures = LoadProvider(*broken);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, path);
}

const std::filesystem::path shippedProfiles = std::filesystem::path(SPADES_RESOURCES_DIR) / "GameData" / "AIProfiles";

// Binary mode keeps line endings as they are, so positions found in the returned text are byte
// offsets in the file. A file that cannot be opened is reported and gives an empty string.
std::string ShippedText(const std::string& fileName) {
    std::ifstream file(shippedProfiles / fileName, std::ios::binary);
    EXPECT_TRUE(file) << fileName;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A document that is there but holds nothing is no document: an error at load, not a game whose
// every computer seat finds no profile.
TEST_F(SpadesAIDataContainerFolderTest, AnEmptyDocumentFailsTheLoadWithItsPath) {
    // The trace shows the text's size, 0 or 4, since the whitespace itself would be unreadable in
    // a failure message.
    for (const std::string text : {"", " \r\n\t"}) {
        SCOPED_TRACE(text.size());
        folder.Write(path, text, ".json");
        const auto failures = LoadProvider(*std::make_shared<SpadesAIDataContainer>());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].path, path);
        EXPECT_THAT(failures[0].message, HasSubstr("holds no profile"));
        EXPECT_TRUE(SpadesAIDataContainer::Profiles().empty());
    }
}

// Decisions are never asked of the seats here; the seat only has to be made.
class NoDecisions final : public Tarnwick::Spades::IDataDrivenProcessor {
public:
    // Throws instead of returning a choice, so a seat that does try to decide makes the test fail
    // instead of passing on a made-up answer.
    Tarnwick::Spades::WeightedChoice Choose(std::vector<Tarnwick::Spades::WeightedChoice>&, Runtime::Random&,
                                            float) override {
        throw std::logic_error("no decision expected");
    }
    float CalculateWeight(const Tarnwick::DataWeight&, const Tarnwick::Context&) override { return 0; }
    std::string GetResult(const Tarnwick::WeightedContentData&, Runtime::Random&, const Tarnwick::Context&) override {
        return {};
    }
};

// The shipped document cut short, as a copy that stopped half way leaves it: the load fails with the
// path, the profiles that stand whole before the cut are loaded all the same, and a seat whose profile
// was lost plays the fallback profile, as for any missing one.
TEST_F(SpadesAIDataContainerFolderTest, ADocumentCutShortKeepsTheProfilesBeforeTheCut) {
    const std::string whole = ShippedText("CoreSpadesDifficulties.json");
    const std::size_t fallbackEnd = whole.find("\"expertAi\"");
    ASSERT_NE(fallbackEnd, std::string::npos);
    struct Cut {
        std::size_t length;
        std::vector<std::string> kept;
    };
    // The last brace closes the document, and the search that starts one place before it finds the
    // brace closing profileByName. In {"p":{"a":{}}} these are at 13 and 12, and keeping the first
    // 12 characters leaves profile a whole while both outer braces are lost.
    const std::size_t profilesClose = whole.find_last_of('}', whole.find_last_of('}') - 1);
    // Each length ends inside the first profile that should be lost: 100 characters past the start
    // of expertAi, 5000 past the start of casualAi, and one hundredth of the text for a cut before
    // any profile is whole. The offsets depend on the shipped document, so a much shorter casualAi
    // profile would need a smaller number.
    const std::vector<Cut> cuts{
        {profilesClose, {"easyAi", "casualAi", "newAwesomeAi", "expertAi"}},  // only the last two braces lost
        {fallbackEnd + 100, {"easyAi", "casualAi", "newAwesomeAi"}},
        {whole.find("\"casualAi\"") + 5000, {"easyAi"}},
        {whole.size() / 100, {}},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.length);
        // Without this reset, profiles loaded for a longer cut could still be in the table and be
        // counted for a shorter one.
        Tarnwick::ProcessState::ResetForTests();
        folder.Write(path, whole.substr(0, cut.length), ".json");
        const auto failures = LoadProvider(*std::make_shared<SpadesAIDataContainer>());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].path, path);
        EXPECT_THAT(failures[0].message, HasSubstr("malformed JSON"));
        EXPECT_THAT(failures[0].message, HasSubstr(cut.kept.empty() ? "none was loaded" : "whole before the damage"));

        std::vector<std::string> names;
        for (const auto& [name, profile] : SpadesAIDataContainer::Profiles()) {
            names.push_back(name);
            EXPECT_TRUE(profile->weightByEvent.contains("Bid") && profile->weightByEvent.contains("PlayCard")) << name;
        }
        // Compares order as well as content. The expected names are not alphabetical, so the table
        // has to iterate in the order of the document.
        EXPECT_EQ(names, cut.kept);
        if (cut.kept.empty()) continue;

        const auto seat = std::make_shared<Tarnwick::Spades::SpadesDataDrivenPlayer>(
            SpadesAIDataContainer::GetData("expertAi"), 3, 1, std::make_unique<NoDecisions>());
        // The seat asks for expertAi every time. With three profiles kept it gets newAwesomeAi,
        // with only easyAi kept it gets that one, and with all four it gets expertAi itself, which
        // the next line allows for.
        const std::string played = cut.kept.size() >= 3 ? "newAwesomeAi" : cut.kept.front();
        EXPECT_EQ(seat->Profile().name, cut.kept.size() == 4 ? "expertAi" : played);
    }
}

// Damage need not be a cut: a profile that does not read keeps the ones before it, and not the ones
// after. Braces and quotes inside names are not structure.
TEST_F(SpadesAIDataContainerFolderTest, AProfileThatDoesNotReadKeepsTheOnesBeforeIt) {
    // The first key contains a closing brace, an escaped quote and an opening brace, and its
    // nested name contains two opening brackets, so counting brackets without regard to strings
    // would misplace the profile's end. Profile c has text where a number belongs. Profile d is
    // well formed but comes after the damage, so it must not be loaded.
    folder.Write(path,
                 R"({"profileByName": {"a}\"{": {"utility": 1, "weightByEvent": {"Bid": {"name": "{["}}},
                                       "b": {"utility": 2}, "c": {"weightThreshold": "high"}, "d": {}}})",
                 ".json");
    const auto failures = LoadProvider(*std::make_shared<SpadesAIDataContainer>());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0].message, HasSubstr("weightThreshold"));
    EXPECT_THAT(failures[0].message, HasSubstr("the 2 profile(s) whole before the damage were loaded: a}\"{, b"));
    std::vector<std::string> names;
    for (const auto& [name, profile] : SpadesAIDataContainer::Profiles()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"a}\"{", "b"}));
}

// Every profile document the game ships reads whole through the real loader: no error, no warning
// (such as a misspelt member), and every profile answers both decisions a seat is asked.
TEST_F(SpadesAIDataContainerTest, EveryShippedProfileDocumentReadsWhole) {
    GameDataTestSupport::ScopedStreamingRoot streaming{std::filesystem::path(SPADES_RESOURCES_DIR)};
    std::vector<std::string> documents;
    for (const auto& entry : std::filesystem::directory_iterator(shippedProfiles))
        documents.push_back("GameData/AIProfiles/" + entry.path().stem().string());
    ASSERT_FALSE(documents.empty());
    // The stem drops the extension, which gives these names the same form as the fixture's path.
    // The count proves that the document the other tests imitate is really among the shipped ones.
    EXPECT_EQ(std::count(documents.begin(), documents.end(), std::string(path)), 1);

    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        Tarnwick::ProcessState::ResetForTests();
        auto container = std::make_shared<SpadesAIDataContainer>();
        // Replaces the container's own list, so that each shipped document is loaded alone and a
        // failure belongs to the document in the trace.
        container->quickFilePaths = {document};
        // Messages can arrive by two routes, the runtime log and the debug service given to the
        // game data. Both are captured before the load starts, and anything above plain
        // information on either one fails the test.
        RuntimeTest::LogCapture log;
        auto debug = std::make_shared<RecordingDebug>();
        Tarnwick::GameData gameData(debug);
        const auto result = RunToEnd(loop, gameData.Load({container}));

        for (const auto& failure : result.failures) ADD_FAILURE() << failure.Describe();
        for (const auto& line : debug->lines)
            if (line.level != RecordingDebug::Level::Log) ADD_FAILURE() << line.level << ": " << line.text;
        for (const auto& line : log.lines)
            if (line.level != Runtime::LogLevel::Info) ADD_FAILURE() << line.text;
        EXPECT_FALSE(SpadesAIDataContainer::Profiles().empty());
        for (const auto& [name, profile] : SpadesAIDataContainer::Profiles())
            EXPECT_TRUE(profile->weightByEvent.contains("Bid") && profile->weightByEvent.contains("PlayCard")) << name;
    }
}

// The engine puts its profiles last in the rules' list of shipped tables, once however often it
// registers, and the whole shipped set, profiles included, loads as the game loads it.
TEST_F(SpadesAIDataContainerTest, RegisteredProfilesComeLastAndTheShippedSetLoadsCleanly) {
    // The second call must change nothing: the count below still expects a single provider of
    // profile rows.
    SpadesAIDataContainer::RegisterShippedTable();
    SpadesAIDataContainer::RegisterShippedTable();
    auto providers = Tarnwick::CreateShippedTableProviders();
    // Recognises the provider by the type of its rows, so the count would also notice a different
    // class that supplies profiles.
    const auto isProfiles = [](const auto& provider) {
        return provider->ConfigurationType() == std::type_index(typeid(Tarnwick::DataAIProfile));
    };
    EXPECT_EQ(std::count_if(providers.begin(), providers.end(), isProfiles), 1);
    ASSERT_GT(providers.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<SpadesAIDataContainer>(providers.back()), nullptr);

    GameDataTestSupport::ScopedStreamingRoot streaming{std::filesystem::path(SPADES_RESOURCES_DIR)};
    auto debug = std::make_shared<RecordingDebug>();
    Tarnwick::GameData gameData(debug);
    // The list is moved into the load, so the checks on its order and count have to come before
    // this line.
    const auto result = RunToEnd(loop, gameData.Load(std::move(providers)));
    for (const auto& failure : result.failures) ADD_FAILURE() << failure.Describe();
    EXPECT_TRUE(debug->Errors().empty());
    EXPECT_FALSE(SpadesAIDataContainer::Profiles().empty()) << "the shipped profiles are in the table";
}

}  // namespace
