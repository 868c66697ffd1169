#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/AnimationCurve.h"

namespace Runtime {
class EffectSequence;
class Text;
}  // namespace Runtime

namespace Tarnwick::GameAsset {
class IAssetInstantiator;
class IGameAssetData;
}  // namespace Tarnwick::GameAsset

namespace Tarnwick::Spades {

// The point doubler's pay-out on the round-over popup: bolts strike the round score and the total,
// lightning runs round their borders, and both numbers count up to their doubled values. The popup's
// effect player calls the steps at its authored moments; the point doubler's button starts it.
class RoundOverLightning : public Runtime::Component {
public:
    static constexpr std::string_view lightningBoltBorderKey = "Widget.LightningBoltBorder";
    static constexpr std::string_view lightningBoltKey = "Widget.LightningBolt";
    static constexpr std::string_view lightningBoltSparksKey = "Widget.LightningSparks";
    static constexpr std::string_view PointDoublerUsedNotification = "PointDoublerUsed";
    static constexpr std::string_view AnimationPostedNotification = "PostPointDoublerAnimation";
    static constexpr double SparksDelay = 0.2;
    static constexpr double SparksLifetime = 2;
    static constexpr double FontSizeBackDuration = 0.2;

    // Template values.
    Runtime::Ref<Runtime::EffectSequence> feedbackPlayer;
    Runtime::Ref<Runtime::GameObject> VFXParent;
    Runtime::Ref<Runtime::GameObject> roundPointsParent;
    Runtime::Ref<Runtime::GameObject> lightningStart;
    Runtime::Ref<Runtime::GameObject> roundScoreObject;
    Runtime::Ref<Runtime::GameObject> totalScoreObject;
    float normalFontSize = 48;
    float largeFontSize = 58;
    float pointsCounterDuration = 0.5f;
    std::shared_ptr<const Runtime::AnimationCurve> fontTweenerCurve;
    std::vector<Runtime::Ref<Runtime::GameObject>> roundScorePaths;
    std::vector<Runtime::Ref<Runtime::GameObject>> totalPointsPaths;
    Runtime::Ref<Runtime::Text> roundScore;
    Runtime::Ref<Runtime::Text> totalScore;

    void TriggerLightning();
    void StrikeRoundScore();
    void StrikeTotalScore();
    void RoundScoreBorder();
    void TotalPointsBorder();
    void SetNewRoundScore();
    void SetNewTotalScore();

    std::int32_t BoostedScoreResult() const { return _boostedScoreResult; }
    // The value a count shows `elapsed` seconds into `duration`: halves go to the even neighbour.
    static std::int32_t CountValue(std::int32_t from, std::int32_t to, float elapsed, float duration);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Strike(Runtime::GameObject* end);
    void Border(const std::vector<Runtime::Ref<Runtime::GameObject>>& path);
    Runtime::GameObject* InstantiateWidget(std::string_view assetId, Runtime::GameObject* parent);
    Runtime::Task<> Sparks(Runtime::Ref<Runtime::GameObject> end);
    Runtime::Task<> CountText(Runtime::Ref<Runtime::Text> text, float duration, std::int32_t from, std::int32_t to,
                              bool suffix);
    std::string CountedText(std::int32_t value, bool suffix) const;

    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
    std::int32_t _boostedScoreResult = 0;
};

}  // namespace Tarnwick::Spades
