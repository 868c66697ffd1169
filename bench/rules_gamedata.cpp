/*
 * Times loading the game's tables into a GameData registry, once from the shipped resources and
 * once from generated copies with a chosen number of rows. Both cases go through LoadAll, which
 * points the process-wide data folders at a root, then resets the process state, builds new
 * providers and pumps the frame loop until the load task completes. Since folders and process
 * state are shared by the whole process, LoadAll clears them again at the end. A logged error or
 * an unfinished load marks the benchmark as failed instead of yielding a time.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/ai/SpadesAIDataContainer.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/ProcessState.h"
#include "rules/data/GameData.h"
#include "rules/data/ProviderShippedTables.h"
#include "rules/data/ProviderStoreCatalogData.h"
#include "rules/data/ProviderStoreItemData.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/io/DataFolders.h"

namespace {

// The shipped resources beside this source, unless SPADES_STREAMING_ASSETS points elsewhere.
std::filesystem::path ShippedResources() {
    // The argument list is empty, so no command-line option takes part. The fallback is found from
    // this source's own path: two parents up from bench/rules_gamedata.cpp, then "resources".
    const auto folders = Runtime::DataFolders::Resolve(std::span<const std::string>{},
                                                       std::filesystem::path(__FILE__).parent_path().parent_path() / "resources");
    return folders.StreamingAssets();
}

// Drops the text of messages and counts errors and exceptions, so LoadAll can reject a run that
// completed but logged a problem. Warnings don't count.
class CountingDebug final : public IDebug {
public:
    void Log(std::string_view) override {}
    void Log(std::string_view, std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogWarning(std::string_view, std::string_view) override {}
    void LogError(std::string_view) override { ++errors; }
    void LogError(std::string_view, std::string_view) override { ++errors; }
    void LogException(const std::exception&) override { ++errors; }
    void LogException(const std::exception&, std::string_view) override { ++errors; }
    int errors = 0;
};

// Loads every shipped table (the game's list and the store tables) into a new registry, running the
// headless frame loop flat out so that what is timed is the loading itself: resource reads on the main
// thread, parsing and converting on the worker pool, one hand-back per file, and the filing.
void LoadAll(benchmark::State& state, const std::filesystem::path& root) {
    Runtime::DataFolders::SetCurrent(Runtime::DataFolders(root / "unused", root, root / "unused"));
    Runtime::FrameLoop loop;
    Tarnwick::SpadesAIDataContainer::RegisterShippedTable();
    for (auto _ : state) {
        // Each iteration starts from reset process state with its own registry and providers, as
        // the provider list is moved into Load. This setup is inside the timed loop and is part of
        // the figure.
        Tarnwick::ProcessState::ResetForTests();
        auto debug = std::make_shared<CountingDebug>();
        Tarnwick::GameData gameData(debug);
        auto providers = Tarnwick::CreateShippedTableProviders();
        providers.push_back(std::make_shared<Tarnwick::ProviderStoreCatalogData>());
        providers.push_back(std::make_shared<Tarnwick::ProviderStoreItemData>());
        auto task = gameData.Load(std::move(providers));
        // Frames run back to back: the load's hand-backs to the main thread wait for no vertical sync.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) loop.RunFrame();
        // The order of the tests matters: the result is read only once the task is known to be
        // complete, since the loop above may also end at its 60 second deadline.
        if (!task.IsCompleted() || !task.Result().Succeeded() || debug->errors != 0) {
            state.SkipWithError("the tables did not load cleanly");
            // SkipWithError doesn't leave the loop by itself. Breaking out, rather than returning,
            // still runs the clean-up below.
            break;
        }
        benchmark::DoNotOptimize(gameData.GetAll().size());
    }
    Tarnwick::ProcessState::ResetForTests();
    Runtime::DataFolders::ClearCurrent();
}

void BM_LoadShippedTables(benchmark::State& state) { LoadAll(state, ShippedResources()); }
// Wall-clock time is used because parsing happens on worker threads, which the main thread's CPU
// time would miss.
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shipped headers carry few rows so far; this writes every shipped table again with `rows` data
// lines of plausible cells, to see how the load grows as the designers fill the tables.
class GeneratedTables {
public:
    // The process id keeps two concurrent runs in separate folders, and removing the folder first
    // clears what an earlier process with the same id may have left. Only the header line of each
    // shipped file is taken over, so new columns are picked up without a change here.
    explicit GeneratedTables(int rows) {
        root = std::filesystem::temp_directory_path() / ("spades-bench-gamedata-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        for (const auto& entry : std::filesystem::directory_iterator(ShippedResources() / "GameData")) {
            if (entry.path().extension() != ".csv") continue;
            std::ifstream in(entry.path());
            std::string header;
            std::getline(in, header);
            Write(entry.path().stem().string(), header, rows);
        }
    }
    ~GeneratedTables() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path root;

private:
    // The first matching rule wins. For row 7, "name" gives Row7, "limit" gives 1, "scoreTarget"
    // gives 50% and an unlisted "content" gives contentText. Name-like columns carry the row
    // number so that rows stay distinct within a table.
    static std::string Cell(const std::string& table, const std::string& column, int row) {
        static const std::set<std::string> numbers{
            "value", "itemValue", "weight", "targetValue", "size", "promotionZone", "demotionZone", "duration",
            "round", "game", "trickCount", "tierNumber", "easyScoreMin", "easyScoreMax", "midScoreMin", "midScoreMax",
            "hardScoreMin", "hardScoreMax", "baseValue", "limit", "fallbackDataIndex", "costValue", "easyScoreCapMin",
            "easyScoreCapMax", "midScoreCapMin", "midScoreCapMax", "hardScoreCapMin", "hardScoreCapMax", "comparison",
            "triggerAwaitable"};
        if (column == "name" || column == "rewardedEvent" || column == "statistic" || column == "deckName" ||
            column == "leagueName" || column == "scoreType")
            return "Row" + std::to_string(row);
        if (numbers.contains(column)) return "1";
        if (column == "timeThreshold" || column == "scoreTarget") return "50%";
        if (column == "validation") return "or";
        if (column.find("seat") != std::string::npos) return table.find("Bids") != std::string::npos ? "3" : "s10";
        if (column == "action") return "Log";
        return column + "Text";
    }

    // With header "name,limit" and two rows the file holds name,limit then Row0,1 then Row1,1.
    // Cells need no quoting: they are built from fixed text or from column names already split at
    // commas.
    void Write(const std::string& table, const std::string& header, int rows) const {
        std::vector<std::string> columns;
        std::stringstream split(header);
        for (std::string column; std::getline(split, column, ',');) columns.push_back(column);
        std::string text = header + "\n";
        for (int row = 0; row < rows; ++row) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (i > 0) text += ',';
                text += Cell(table, columns[i], row);
            }
            text += '\n';
        }
        const auto file = root / "GameData" / (table + ".csv");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
};

// The tables must outlive LoadAll, as their destructor deletes the folder being read. Writing them
// happens before the timed loop.
void BM_LoadGeneratedTables(benchmark::State& state) {
    GeneratedTables tables(static_cast<int>(state.range(0)));
    LoadAll(state, tables.root);
    state.counters["linesPerTable"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LoadGeneratedTables)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
