#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::Spades {

// The panel that drops down from the total-score widget: the round, both totals over the target and a
// line naming the target. It fills itself when it starts and again when the language changes.
class TotalScoreInfoWidgetController : public Runtime::Component {
public:
    static constexpr float OpenY = -315;
    static constexpr float ClosedY = 315;
    static constexpr double AnimationDuration = 0.5;

    // Template values.
    Runtime::Ref<Runtime::GameObject> widgetRectTransform;
    Runtime::Ref<Runtime::Text> headerText;
    Runtime::Ref<Runtime::Text> playerScoreText;
    Runtime::Ref<Runtime::Text> opponentScoreText;
    Runtime::Ref<Runtime::Text> reachScoreText;
    Runtime::Color totalScoreColor{1, 0.757f, 0.027f, 1};
    // Localization keys, one argument each: the round, and the coloured target.
    std::string headerTextString = "TotalScoreInfo.Header";
    std::string reachScoreTextString = "TotalScoreInfo.ReachScore";

    // The move ends the task; the close destroys the panel first.
    Runtime::Task<> AnimateOpen();
    Runtime::Task<> AnimateClose();

    // "120/500".
    static std::string ScoreOverTarget(std::int32_t score, std::int32_t target);
    // "<color=#FFC107>500</color>".
    static std::string ColouredTarget(Runtime::Color color, std::int32_t target);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    void ApplyTexts();
};

}  // namespace Tarnwick::Spades
