#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class RectTransform;
class Text;
}  // namespace Runtime

namespace Tarnwick::GameAsset {
class IAssetInstantiator;
class IGameAssetData;
}  // namespace Tarnwick::GameAsset

namespace Tarnwick::Spades {

// Counts a team's game total on the round-over popup from its previous value to the new one, a step
// at a time, each step flying as a small "+10" from the round's points to the total. Every call runs a
// count of its own: a second call does not stop the first.
class ScoreTicker : public Runtime::Component {
public:
    static constexpr std::string_view IncrementTemplateId = "IncrementScoreTickerTemplate";
    static constexpr std::string_view CountFinishedNotification = "PostRoundOverScoringAnimation";
    // The pause that lets the popup settle before the count starts.
    static constexpr double StartDelay = 1.4;

    // Template values.
    Runtime::Ref<Runtime::GameObject> tickerContainer;
    Runtime::Ref<Runtime::Text> pointsText;
    Runtime::Ref<Runtime::Text> totalScoreText;
    std::int32_t incrementAmount = 10;
    float updateInterval = 0.1f;
    float totalScorePositionOffsetX = -0.3f;
    float normalFontSize = 48;
    float largeFontSize = 58;
    float moveDuration = 0.5f;
    float fontResizeDelay = 1;
    float fadeOutStartDelay = 0.1f;
    float fadeOutDuration = 0.3f;

    // The round-over popup calls it once per team: the team's previous total, the round's points and
    // the game's score target.
    void UpdateTotalScore(std::int32_t oldScore, std::int32_t points, std::int32_t maxScore);

    // The text the total shows for a value.
    static std::string TotalText(std::int32_t score, std::int32_t maxScore);

protected:
    void Awake() override;

private:
    Runtime::Task<> Count(std::int32_t oldScore, std::int32_t points, std::int32_t maxScore);
    void ShowIncrement(std::int32_t step);

    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetData;
};

}  // namespace Tarnwick::Spades
