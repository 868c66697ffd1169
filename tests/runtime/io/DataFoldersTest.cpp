/*
 * Checks how the persistent, streaming and temporary folders are chosen from command line options,
 * environment variables and defaults, and how the process-wide current value behaves. The
 * resolving tests pass in a lookup function backed by a map, so variables set on the machine do
 * not reach them. The last test changes the shared current value and must put back what it found,
 * because other tests in the same process may rely on it.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "runtime/io/DataFolders.h"

namespace {

using Runtime::DataFolders;
namespace fs = std::filesystem;

// The map is moved into the returned function, which therefore outlives the argument. An absent
// name gives nullopt while a name stored with "" gives an empty string, so a case can tell unset
// from empty.
DataFolders::Environment EnvironmentOf(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        if (it == variables.end()) return std::nullopt;
        return it->second;
    };
}

TEST(DataFoldersTest, CommandLineBeatsEnvironmentBeatsDefaults) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        fs::path persistent, streaming, temporary;
    };
    const std::map<std::string, std::string> home{{"HOME", "/home/ann"}};
    // In the mixed row --temp-data is given twice and /c/t2 is expected; --persistent-datax only
    // resembles an option, so the persistent folder comes from the variable, /e/p; nothing names a
    // streaming folder, so it stays the default handed to Resolve.
    const Case cases[] = {
        {"defaults", {}, home, "/home/ann/.local/share/spades", "/opt/game/resources", "/tmp/spades"},
        {"xdg and tmpdir",
         {},
         {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}, {"TMPDIR", "/scratch"}},
         "/data/spades",
         "/opt/game/resources",
         "/scratch/spades"},
        {"relative xdg is ignored", {}, {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "data"}},
         "/home/ann/.local/share/spades", "/opt/game/resources", "/tmp/spades"},
        {"environment",
         {},
         {{"HOME", "/home/ann"},
          {"SPADES_PERSISTENT_DATA", "/e/p"},
          {"SPADES_STREAMING_ASSETS", "/e/s"},
          {"SPADES_TEMP_DATA", "/e/t"}},
         "/e/p",
         "/e/s",
         "/e/t"},
        {"command line",
         {"--persistent-data=/c/p", "--streaming-assets=/c/s", "--temp-data=/c/t"},
         {{"HOME", "/home/ann"},
          {"SPADES_PERSISTENT_DATA", "/e/p"},
          {"SPADES_STREAMING_ASSETS", "/e/s"},
          {"SPADES_TEMP_DATA", "/e/t"}},
         "/c/p",
         "/c/s",
         "/c/t"},
        {"mixed, last option wins, others ignored",
         {"--verbose", "--temp-data=/c/t1", "--temp-data=/c/t2", "--persistent-datax=/no"},
         {{"HOME", "/home/ann"}, {"SPADES_PERSISTENT_DATA", "/e/p"}, {"SPADES_TEMP_DATA", "/e/t"}},
         "/e/p",
         "/opt/game/resources",
         "/c/t2"},
        {"empty variables count as unset",
         {},
         {{"HOME", "/home/ann"}, {"SPADES_PERSISTENT_DATA", ""}, {"XDG_DATA_HOME", ""}},
         "/home/ann/.local/share/spades",
         "/opt/game/resources",
         "/tmp/spades"},
        {"folders are normalised", {"--persistent-data=/c/./p/../q/"}, home, "/c/q/", "/opt/game/resources",
         "/tmp/spades"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataFolders folders =
            DataFolders::Resolve(c.arguments, "/opt/game/resources", EnvironmentOf(c.environment));
        EXPECT_EQ(folders.PersistentData(), c.persistent);
        EXPECT_EQ(folders.StreamingAssets(), c.streaming);
        EXPECT_EQ(folders.Temporary(), c.temporary);
    }
}

TEST(DataFoldersTest, RelativeFoldersBecomeAbsoluteAndArgvSkipsTheProgramName) {
    // The first entry is a well-formed option on purpose: were argv[0] parsed, the temporary
    // folder would be /not/this/one instead of /tmp/spades.
    const char* argv[] = {"--temp-data=/not/this/one", "--persistent-data=saves"};
    const DataFolders folders = DataFolders::Resolve(2, argv, "res", EnvironmentOf({{"HOME", "/h"}}));
    EXPECT_EQ(folders.PersistentData(), fs::current_path() / "saves");
    EXPECT_EQ(folders.StreamingAssets(), fs::current_path() / "res");
    EXPECT_EQ(folders.Temporary(), "/tmp/spades");
}

TEST(DataFoldersTest, OptionsWithoutAFolderAreRefused) {
    const auto env = EnvironmentOf({{"HOME", "/h"}});
    for (const char* argument : {"--temp-data=", "--temp-data", "--persistent-data", "--streaming-assets="}) {
        SCOPED_TRACE(argument);
        try {
            DataFolders::Resolve(std::vector<std::string>{argument}, "/r", env);
            // Reached only when Resolve did not throw, so an accepted argument cannot pass
            // unnoticed.
            FAIL() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("=DIR"), std::string::npos) << error.what();
        }
    }
}

TEST(DataFoldersTest, CurrentMustBeSetFirst) {
    const bool had = DataFolders::HasCurrent();
    // Current throws when nothing is set, hence the HasCurrent check first. The value is copied
    // out before ClearCurrent.
    const std::optional<DataFolders> saved = had ? std::optional(DataFolders::Current()) : std::nullopt;

    DataFolders::ClearCurrent();
    EXPECT_FALSE(DataFolders::HasCurrent());
    EXPECT_THROW(DataFolders::Current(), std::logic_error);
    const DataFolders mine("/p", "/s", "/t");
    DataFolders::SetCurrent(mine);
    EXPECT_EQ(DataFolders::Current(), mine);

    // The checks above are EXPECTs, which carry on after a failure, so a failed one still gets to
    // this restore.
    if (saved) {
        DataFolders::SetCurrent(*saved);
    } else {
        DataFolders::ClearCurrent();
    }
}

}  // namespace
