#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/math/Vector2.h"
#include "runtime/scene/Ref.h"
#include "ui/markers/RectRef.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Runtime {
class GameObject;
class Image;
class Polyline;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The games played on each of the last seven days as a line chart, today on the left: one dot per
// day joined by a line, a marker and the day's number under each, on a fixed scale of 0 to 100 games.
// Drawn once, a moment after it is made, from the counts of that moment.
class UIGraph : public ThemeSystem::ThemedComponentBase {
public:
    static constexpr std::string_view CircleAssetId = "UIGraphCircle";
    static constexpr std::string_view DayPointAssetId = "UIGraphDayPoint";
    static constexpr std::string_view DayAssetId = "UIGraphDay";
    static constexpr std::int32_t Days = 7;
    static constexpr std::int32_t MaxGames = 100;
    static constexpr int DrawDelayMilliseconds = 100;

    struct DataPoint {
        DataPoint(std::int32_t day, std::int32_t gamesPlayed) : Day(day), GamesPlayed(gamesPlayed) {}
        std::int32_t Day = 1;  // 1 is today
        std::int32_t GamesPlayed = 0;
    };

    // Template values.
    RectRef container;
    Runtime::Ref<Runtime::GameObject> daysContainer;
    Runtime::Ref<Runtime::GameObject> daysPointsContainer;
    float circleSize = 1;
    Runtime::Ref<Runtime::Polyline> lineRenderer;
    Runtime::Ref<Runtime::Text> maxDataPointsText;
    Runtime::Ref<Runtime::Text> midDataPointsText;
    ThemeSystem::ThemeIdentifierPtr graphLine;
    ThemeSystem::ThemeIdentifierPtr graphLineFont;
    std::vector<Runtime::Ref<Runtime::Image>> graphLines;
    // The day numbers join these once the graph is drawn.
    std::vector<Runtime::Ref<Runtime::Text>> graphLineTexts;

    void AddNewPoint(float targetXPosition, float targetYPosition);

    const std::vector<DataPoint>& DataPoints() const { return _dataPoints; }
    const std::vector<Runtime::Vector2>& PointList() const { return _pointList; }
    bool IsDrawn() const { return _drawn; }

    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;

protected:
    void DoAwakeExecution() override;

private:
    Runtime::Task<> DelayedStart();
    bool ValidateProperties() const;
    void SetGraphVisuals(const ThemeSystem::ThemePtr& theme);
    void DrawGraph();
    void CreateCircle(const DataPoint& point, std::int32_t totalDataPoints, std::int32_t maxGamesPlayed);
    Runtime::GameObject* Piece(std::string_view assetId, Runtime::GameObject* parent);

    std::vector<DataPoint> _dataPoints;
    std::vector<Runtime::Vector2> _pointList;
    bool _drawn = false;
};

}  // namespace Tarnwick::Spades
