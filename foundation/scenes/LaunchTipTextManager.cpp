/*
 * Shows one random launch tip, faded in after a delay, from the second launch on. The canvas group
 * starts at alpha 0, and Start either hides the whole object or picks a text and fades the group
 * to 1.
 */
#include "foundation/scenes/LaunchTipTextManager.h"

#include "foundation/core/PrefsManager.h"
#include "foundation/scenes/CanvasGroupFade.h"
#include "runtime/core/Awaitables.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void LaunchTipTextManager::SetCanvasGroup(Runtime::CanvasGroup* group) {
    _canvasGroup = group;
    // Awake does the same, so the group starts invisible whether it is assigned before or after
    // Awake.
    if (group != nullptr) group->SetAlpha(0);
}

void LaunchTipTextManager::Awake() {
    if (auto* group = _canvasGroup.Get()) group->SetAlpha(0);
}

Runtime::Task<> LaunchTipTextManager::Start() {
    const bool launchedBefore =
        Runtime::KeyValueStore::HasShared() && Runtime::KeyValueStore::Shared().HasKey(HasLaunchedKey);
    if (!launchedBefore) {
        // Records the launch, so a later start finds the key and goes on to the tips.
        PrefsManager::Save(HasLaunchedKey, std::int32_t{1});
        GetGameObject().SetActive(false);
        co_return;
    }
    if (_launchLocTips.empty()) {
        // Nothing authored to show: hide the slot rather than pick from an empty list.
        GetGameObject().SetActive(false);
        co_return;
    }
    _shownTip = _launchLocTips[static_cast<std::size_t>(
        _random.Range(0, static_cast<std::int32_t>(_launchLocTips.size())))];
    if (auto* text = _tipText.Get()) text->SetText(_shownTip);
    auto delay = Runtime::Delay(static_cast<int>(FadeDelaySeconds * 1000));
    co_await delay;
    auto fade = SceneManagement::CanvasGroupFade::FadeTo(_canvasGroup, 1, FadeSeconds);
    co_await fade;
}

}  // namespace Tarnwick::Spades
