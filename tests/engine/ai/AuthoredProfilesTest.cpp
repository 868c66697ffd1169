#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ai/SpadesAIDataContainer.h"
#include "foundation/core/ProcessState.h"
#include "rules/data/DataAIProfile.h"
#include "rules/data/GameDataTestSupport.h"
#include "runtime/core/FrameLoop.h"
#include "tests/runtime/core/LogCapture.h"

namespace {

using Tarnwick::SpadesAIDataContainer;

class AuthoredProfiles : public ::testing::Test {
protected:
    void SetUp() override { Tarnwick::ProcessState::ResetForTests(); }
    void TearDown() override { Tarnwick::ProcessState::ResetForTests(); }

    // The "Easy" profile as a load of the document at `path` leaves it.
    Tarnwick::DataAIProfile LoadEasy(const std::string& path, const std::string& text) {
        folder.Write(path, text, ".json");
        auto container = std::make_shared<SpadesAIDataContainer>();
        container->quickFilePaths = {path};
        GameDataTestSupport::RunToEnd(loop, container->LoadAsync());
        return *SpadesAIDataContainer::Profiles().at("Easy");
    }

    Runtime::FrameLoop loop;
    GameDataTestSupport::ScopedStreamingFolder folder;
};

// A typo in a hand-written profile would silently read as the default: it is reported, once.
TEST_F(AuthoredProfiles, AMisspeltMemberIsLoggedOnceWithItsFileAndTheProfileReadsTheSame) {
    // A member is reported once per file for the whole process, so a repeated run reads a file of
    // its own.
    static int run = 0;
    const std::string path = "GameData/AIProfiles/Misspelt" + std::to_string(run++);
    const std::string misspelt =
        R"({"profileByName": {"Easy": {"utility": 2, "weightTreshold": 0.5, "weightByEvent": {}}}})";
    const std::string without = R"({"profileByName": {"Easy": {"utility": 2, "weightByEvent": {}}}})";

    RuntimeTest::LogCapture log;
    const auto first = LoadEasy(path, misspelt);
    const auto again = LoadEasy(path, misspelt);
    const std::string line =
        path + ": unknown member \"weightTreshold\" of Tarnwick::DataAIProfile is ignored";
    EXPECT_EQ(log.Count(line), 1) << log.Dump();
    EXPECT_EQ(log.Count("unknown member"), 1) << log.Dump();

    const auto expected = LoadEasy("GameData/AIProfiles/Correct", without);
    for (const auto& profile : {first, again}) {
        EXPECT_EQ(profile.utility, expected.utility);
        EXPECT_FLOAT_EQ(profile.weightThreshold, expected.weightThreshold);
        EXPECT_EQ(profile.weightByEvent.size(), expected.weightByEvent.size());
    }
    EXPECT_EQ(log.Count("unknown member"), 1) << "a file without typos reports nothing";
}

}  // namespace
