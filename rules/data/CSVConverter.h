#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/cards/Card.h"
#include "rules/data/ActionData.h"
#include "rules/data/AnalyticEventData.h"
#include "rules/data/CSVConversionError.h"
#include "rules/data/ConditionData.h"
#include "rules/data/CustomDeckData.h"
#include "rules/data/DataDefinition.h"
#include "rules/data/EventActionData.h"
#include "rules/data/GroupedContentData.h"
#include "rules/data/OfflineLeagueBotScoreTypeData.h"
#include "rules/data/OfflineLeagueData.h"
#include "rules/data/OnTheRailsData.h"
#include "rules/data/ProgressTrackData.h"
#include "rules/data/RewardedEventData.h"
#include "rules/data/StoreItemData.h"
#include "rules/data/TriggerData.h"
#include "rules/data/WeightedContentData.h"

// Turns the text of one shipped game-data table into rows, one converter per kind of table.
//
// Two shapes: the row-key converters (conditions, triggers) read one row per line, cells by column
// name, and return new rows; the line-walking converters (all others) walk every line cell by cell,
// act by the cell's column name, and add to or change the rows of a map that the caller owns and
// passes for every file of one table, so that several lines and files build one row together.
//
// Converters keep no state between calls and share nothing, so the table providers run them at the
// same time on worker threads, each call on its own text and map. A text that cannot be converted
// raises CSVConversionError naming the line and column of the failing cell (the cell's own error
// nested inside); rows already changed in the map stay changed.
//
// Before any cell is read, a table must have the shape its converter reads: a header with the
// columns the converter cannot do without (the column that names a row; the trigger table's five),
// and no line that is a row holding a non-empty cell past the last column (it would belong to no
// column). A broken header and a text that is no table at all fail instead of filing nothing at all.
// Empty cells past the last column are harmless. A line with fewer cells than the header is read as
// far as it goes: a line-walking table treats the cells it lacks as empty, while a row-key table
// fails at the first of them that it reads.
class CSVConverter {
public:
    CSVConverter() = delete;

    // Row-key tables: one row per line, named by its first cell (trimmed); lines whose key is blank
    // are skipped. Rows come back in the order of their keys' first lines.
    static std::vector<std::shared_ptr<Tarnwick::ConditionData>> ToConditionData(std::string_view sourceData);
    static std::vector<std::shared_ptr<Tarnwick::TriggerData>> ToTriggerData(std::string_view sourceData);

    // Line-walking tables.
    static void ToEventActionData(std::string_view sourceData, Tarnwick::DataByName<Tarnwick::EventActionData>& dataByName);
    static void ToEventAwaitableActionData(std::string_view sourceData,
                                           Tarnwick::DataByName<Tarnwick::EventAwaitableActionData>& dataByName);
    static void ToRewardedEventData(std::string_view sourceData,
                                    Tarnwick::DataByName<Tarnwick::RewardedEventData>& dataByName);
    static void ToProgressTrackData(std::string_view sourceData,
                                    Tarnwick::DataByName<Tarnwick::ProgressTrackData>& dataByName);
    static void ToAnalyticEventData(std::string_view sourceData,
                                    Tarnwick::DataByName<Tarnwick::AnalyticEventData>& dataByName);
    static void ToWeightedContentData(std::string_view sourceData,
                                      Tarnwick::DataByName<Tarnwick::WeightedContentData>& dataByName);
    static void ToGroupedContentData(std::string_view sourceData,
                                     Tarnwick::DataByName<Tarnwick::GroupedContentData>& dataByName);
    static void ToCustomDeckData(std::string_view sourceData, Tarnwick::DataByName<Tarnwick::CustomDeckData>& dataByName);
    static void ToOnTheRailsData(std::string_view sourceData,
                                 Tarnwick::DataByName<Tarnwick::OnTheRailsData>& onTheRailsDataByName);
    static void ToOfflineLeagueData(std::string_view sourceData,
                                    Tarnwick::DataByName<Tarnwick::OfflineLeagueData>& dataByName);
    static void ToOfflineLeagueBotScoreTypeData(std::string_view sourceData,
                                                Tarnwick::DataByName<Tarnwick::OfflineLeagueBotScoreTypeData>& dataByName);
    static void ToStoreItemData(std::string_view sourceData, Tarnwick::DataByName<Tarnwick::StoreItemData>& dataByName);
    static void ToStoreCatalogData(std::string_view sourceData,
                                   Tarnwick::DataByName<Tarnwick::StoreCatalogData>& dataByName);

    // Fills one action field from one non-empty cell of the named column: "content", "value",
    // "valueOverride", "valueContextKey", "valueContextMeasure" or "valueContextModifier"; any other
    // column is an error (std::invalid_argument).
    static void ParseActionData(Tarnwick::ActionData& actionData, std::string_view columnName, const std::string& content);

    // A card written as suit letter and rank, in any letter case: "d10", "hq", "cA", "s15" (the rank
    // is not range-checked). std::invalid_argument for an unknown suit or an unreadable rank.
    static Tarnwick::Spades::Card CellContentToCard(std::string_view content);

    // A fraction written as a percentage ("50%") or plainly ("0.5"). std::invalid_argument otherwise.
    static float ToPercent(std::string_view content);
};
