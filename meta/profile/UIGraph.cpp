/*
 * Turns the recorded game counts into a chart in two stages. On awake the counts are copied into
 * data points; after a short delay each point becomes a dot, a marker and a day number, and adds
 * its position to the list that the line is then drawn through. The new day numbers join the texts
 * to be themed, so the theme is applied after drawing, and a later theme change restyles the same
 * texts and line images.
 */
#include "meta/profile/UIGraph.h"

#include <exception>
#include <string>

#include "foundation/assets/GameAssetType.h"
#include "meta/profile/PlayerProfileStatistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Polyline.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemeService.h"
#include "ui/themes/ThemeStyleObjects.h"

namespace Tarnwick::Spades {

void UIGraph::DoAwakeExecution() {
    // The record reads 0 for every day it does not hold, so an empty or unreadable one draws a flat line.
    const std::vector<std::int32_t> counts = PlayerProfileStatistics::GetGamesPlayedOverDays(Days);
    _dataPoints.clear();
    // Pads a short record with zeros: counts of {4, 2} give the points (1, 4), (2, 2), (3, 0) and
    // so on up to (7, 0).
    for (std::int32_t day = 0; day < Days; ++day)
        _dataPoints.emplace_back(day + 1, day < static_cast<std::int32_t>(counts.size()) ? counts[day] : 0);
    // CreateCircle works out positions relative to the plot's pivot, so the line has to read its
    // points in local space.
    if (auto* line = lineRenderer.Get()) line->SetSpace(Runtime::PointSpace::Local);
    DelayedStart().Forget();
}

Runtime::Task<> UIGraph::DelayedStart() {
    co_await Runtime::Delay(DrawDelayMilliseconds);
    DrawGraph();
    // Has to follow DrawGraph, which adds the day numbers to graphLineTexts; styled earlier, they
    // would keep the template's font.
    SetGraphVisuals(_themeService ? _themeService->CurrentTheme() : nullptr);
}

void UIGraph::AddNewPoint(float targetXPosition, float targetYPosition) {
    _pointList.push_back({targetXPosition, targetYPosition});
}

void UIGraph::DrawGraph() {
    const auto total = static_cast<std::int32_t>(_dataPoints.size());
    if (auto* text = maxDataPointsText.Get()) text->SetText(std::to_string(MaxGames));
    if (auto* text = midDataPointsText.Get()) text->SetText(std::to_string(MaxGames / 2));
    for (const DataPoint& point : _dataPoints) CreateCircle(point, total, MaxGames);
    // CreateCircle fills _pointList as the loop runs, so the line gets its points only after the
    // last one is placed.
    if (auto* line = lineRenderer.Get()) line->SetPoints(_pointList);
    _drawn = true;
}

void UIGraph::CreateCircle(const DataPoint& point, std::int32_t totalDataPoints, std::int32_t maxGamesPlayed) {
    Runtime::RectTransform* plot = container.Get();
    // The checks keep the divisions below valid: a single point would divide by zero in x, and a
    // scale of 0 would do so in y.
    if (!plot || totalDataPoints < 2 || maxGamesPlayed <= 0) return;
    const Runtime::Rect rect = plot->GetRect();
    const float width = rect.width, height = rect.height;
    const Runtime::Vector2 pivot = plot->Pivot();
    // Spreads the days evenly from edge to edge, then shifts by the pivot. With a width of 600 and
    // a pivot of 0.5, day 1 lands at -300, day 4 at 0 and day 7 at 300.
    const float x = width * static_cast<float>(point.Day - 1) / static_cast<float>(totalDataPoints - 1) - width * pivot.x;
    // With a height of 200 and a pivot of 0.5, 50 games of 100 give 100 - 100 = 0, the middle of
    // the plot.
    const float y = static_cast<float>(point.GamesPlayed) / static_cast<float>(maxGamesPlayed) * height - height * pivot.y;

    if (auto* circle = Piece(CircleAssetId, &plot->GetGameObject())) {
        circle->GetTransform().SetAnchoredPosition({x, y});
        circle->GetTransform().SetSizeDelta({circleSize, circleSize});
    }
    if (auto* marker = Piece(DayPointAssetId, daysPointsContainer.Get()))
        marker->GetTransform().SetAnchoredPosition({x, -height / 2});
    if (auto* day = Piece(DayAssetId, daysContainer.Get())) {
        if (auto* text = day->GetComponentInChildren<Runtime::Text>(true)) {
            graphLineTexts.emplace_back(text);
            text->SetText(std::to_string(point.Day));
        }
        day->GetTransform().SetAnchoredPosition({x, 0});
    }
    // Added even when a piece above could not be made, so the line still passes through this day.
    AddNewPoint(x, y);
}

// Gives null for a missing parent or service and for a failed load, which is why CreateCircle
// tests each result. Catching the exception here lets the remaining pieces and the line still be
// drawn.
Runtime::GameObject* UIGraph::Piece(std::string_view assetId, Runtime::GameObject* parent) {
    if (!parent || !_assetInstantiator || !_gameAssetDataHolder) return nullptr;
    try {
        auto reference = _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::UiPartViewAssets, assetId);
        return _assetInstantiator->InstantiateLocal(reference, parent).Get();
    } catch (const std::exception& error) {
        Runtime::PlatformLog::Error("UIGraph: the piece \"" + std::string(assetId) + "\" could not be made (" +
                                    error.what() + ")");
        return nullptr;
    }
}

bool UIGraph::ValidateProperties() const {
    return CurrentThemeSystem() && graphLine && graphLineFont && !graphLines.empty() && !graphLineTexts.empty();
}

void UIGraph::OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) {
    // Before drawing, the list of day numbers may still be empty and the change is skipped;
    // DelayedStart then applies the theme that is current at that time.
    if (ValidateProperties()) SetGraphVisuals(targetTheme);
}

void UIGraph::SetGraphVisuals(const ThemeSystem::ThemePtr& theme) {
    if (!theme) return;
    try {
        if (graphLine)
            if (auto image = theme->GetIdentifierObject<ThemeSystem::ThemeImageSO>(*graphLine))
                for (const auto& line : graphLines)
                    if (auto* target = line.Get()) image->SetObjectImage(target);
        if (graphLineFont)
            if (auto font = theme->GetIdentifierObject<ThemeSystem::ThemeFontSO>(*graphLineFont))
                for (const auto& text : graphLineTexts)
                    if (auto* target = text.Get()) font->SetTextObjectFont(target);
    } catch (const ThemeSystem::ThemeKeyNotFoundError&) {
        // A theme without the graph's looks keeps the template's.
    }
}

}  // namespace Tarnwick::Spades
