/*
 * Floats a signed score change in two stages that share no sequence. PlayScoreVfx places and
 * writes the label, then runs the entry in currentSequence; when that completes, RiseAndFade
 * starts separate tweens which currentSequence does not hold. A Kill, from the next effect or from
 * OnDestroy, therefore reaches the entry alone.
 */
#include "hud/widgets/TevioPointsScoreVfxController.h"

#include <string>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

// to_string already writes the minus, so just zero and above get a sign added: -10 gives "-10", 0
// gives "+0".
std::string TevioPointsScoreVfxController::FormatScore(std::int32_t score) {
    return score < 0 ? std::to_string(score) : "+" + std::to_string(score);
}

Runtime::Task<> TevioPointsScoreVfxController::PlayScoreVfx(std::int32_t score, float size) {
    auto* label = text.Get();
    auto* group = textCanvasGroup.Get();
    if (!label || !group) {
        Runtime::PlatformLog::Error("TevioPointsScoreVfxController on \"" + GetGameObject().Name() +
                                    "\": no text to float the score change with");
        co_return;
    }
    if (auto* start = startPositionRef.Get()) label->GetTransform().SetPosition(start->Position());
    label->SetText({});
    label->SetVertexGradient(score < 0 ? negativeGradient : positiveGradient);
    label->SetText(FormatScore(score));

    // Only the entry is cut short: an earlier number's rise and fade-out keep running.
    currentSequence.Kill();
    auto sequence = Runtime::TweenManager::Current().CreateSequence();
    sequence.SetOwner(GetGameObject());
    if (auto* attention = attentionRect.Get()) {
        sequence.Append(Runtime::Tweens::Scale(*attention, 0.9f, scaleAttentionDuration));
        sequence.Append(Runtime::Tweens::Scale(*attention, size, scaleAttentionDuration));
    }
    // With the default durations the number is fully in after 0.1 + 0.1 + 0.3 = 0.5 seconds, or
    // after 0.3 without an attention rect.
    sequence.Append(Runtime::Tweens::Fade(*group, 1, fadeDuration));
    sequence.OnComplete([this] { RiseAndFade(); });
    // Stored before the wait, so a call made meanwhile finds this entry and can kill it.
    currentSequence = sequence;
    auto entry = sequence.Wait();
    co_await entry;
}

void TevioPointsScoreVfxController::RiseAndFade() {
    auto* label = text.Get();
    auto* group = textCanvasGroup.Get();
    if (!label || !group) return;
    if (auto* end = endPositionRef.Get()) {
        // Only y is animated; x stays as PlayScoreVfx left it.
        auto rise = Runtime::Tweens::MoveY(label->GetTransform(), end->Position().y, moveDuration);
        if (moveAnimationCurve) rise.SetEase(moveAnimationCurve);
    }
    // The delay counts from the start of the rise: by default the rise ends at 0.75 s, the number
    // rests until 1 s and is gone at 1.3 s.
    Runtime::Tweens::Fade(*group, 0, fadeDuration).SetDelay(mainDuration);
}

void TevioPointsScoreVfxController::DebugAdd10() { PlayScoreVfx(10, 1).Forget(); }

void TevioPointsScoreVfxController::DebugSubtract10() { PlayScoreVfx(-10, 1).Forget(); }

void TevioPointsScoreVfxController::OnDestroy() { currentSequence.Kill(); }

}  // namespace Tarnwick::Spades
