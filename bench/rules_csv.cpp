// Throughput of the two table readers on synthetic tables shaped like the shipped game data: short
// names, numbers, empty cells and the odd quoted cell with a comma in it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "rules/data/CSVTable.h"
#include "rules/data/CsvParsingUtility.h"
#include "runtime/json/JsonMembers.h"

namespace BenchRecords {

// Each bound name repeats a column heading of MakeLookTable, so a rename must be made in the
// struct, the macro and the table header together.
struct Look {
    std::string name;
    std::string botName;
    std::string avatar;
    std::int32_t level = 0;
    std::int64_t score = 0;
    double ratio = 0;
    bool active = false;
};
RUNTIME_JSON_MEMBERS(Look, (name, "name"), (botName, "botName"), (avatar, "avatar"), (level, "level"),
                     (score, "score"), (ratio, "ratio"), (active, "active"))

}  // namespace BenchRecords

namespace {

using Tarnwick::Utility::CsvParsingUtility;

// Row 0 comes out as trigger0,RoundEnd,"isNil,wonTrick",0,tricksWon,,GiveCoins,"Reward for round
// 0, well played",0. The size is tested before a row is added, so the text ends on a whole row and
// overshoots the requested bytes by less than one row.
std::string MakeTriggerTable(std::size_t bytes) {
    std::string text = "name,eventName,condition,targetValue,valueKey,limit,action,content,value\n";
    for (std::uint64_t i = 0; text.size() < bytes; ++i) {
        text += "trigger" + std::to_string(i) + ",RoundEnd,";
        text += (i % 3 == 0) ? "\"isNil,wonTrick\"" : "hasWon";
        text += "," + std::to_string(i % 97) + ",tricksWon,";
        text += (i % 5 == 0) ? "" : std::to_string(i % 7);
        text += ",GiveCoins,\"Reward for round " + std::to_string(i) + ", well played\"," + std::to_string(i % 250) + "\n";
    }
    return text;
}

// Rows end in CRLF here, against a bare LF in the trigger table, and the flag alternates between
// "True" and "false", so both line endings and both spellings get parsed.
std::string MakeLookTable(std::size_t bytes) {
    std::string text = "name,botName,avatar,level,score,ratio,active\n";
    for (std::uint64_t i = 0; text.size() < bytes; ++i) {
        text += "bot" + std::to_string(i) + ",\"Smith, J" + std::to_string(i % 13) + "\",icon" + std::to_string(i % 40) +
                "," + std::to_string(i % 60) + "," + std::to_string(i * 7919) + ",0." + std::to_string(i % 1000) + "," +
                ((i % 2) ? "True" : "false") + "\r\n";
    }
    return text;
}

// The text is built once, ahead of the timed loop. The table is local to the iteration, so the
// time covers freeing it as well as parsing.
void BM_CSVTableParse(benchmark::State& state) {
    const std::string text = MakeTriggerTable(10 * 1024 * 1024);
    const bool rowHeaders = state.range(0) != 0;
    for (auto _ : state) {
        CSVTable table = CSVTable::Parse(text, true, rowHeaders);
        benchmark::DoNotOptimize(table.indexedRows.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CSVTableParse)->Arg(0)->Arg(1)->ArgName("rowHeaders")->Unit(benchmark::kMillisecond);

// Adding up the dictionary sizes gives the result a use, so the parse can't be dropped as dead
// code.
void BM_CsvParsingUtilityStringDicts(benchmark::State& state) {
    const std::string text = MakeLookTable(1024 * 1024);
    for (auto _ : state) {
        std::size_t count = 0;
        for (const auto& dict : CsvParsingUtility::ParseAsStringDicts(text)) count += dict.size();
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CsvParsingUtilityStringDicts)->Unit(benchmark::kMillisecond);

// Reads the same text as the string dictionary case, so the two rates can be compared directly.
// Summing one field uses every parsed record.
void BM_CsvParsingUtilityParseAsType(benchmark::State& state) {
    const std::string text = MakeLookTable(1024 * 1024);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const BenchRecords::Look& look : CsvParsingUtility::ParseAsType<BenchRecords::Look>(text)) sum += look.level;
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CsvParsingUtilityParseAsType)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
