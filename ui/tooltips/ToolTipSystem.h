#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/ObjectPool.h"
#include "foundation/core/ProcessState.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/tooltips/ToolTipStyle_ActionBarTooltip.h"
#include "ui/tooltips/ToolTipStyle_BidBubble.h"
#include "ui/tooltips/ToolTipStyle_Emoji.h"
#include "ui/tooltips/ToolTipStyle_FTUESpeechBubble.h"

namespace Tarnwick::Spades {

// What the process-wide pools hold for a pooled tooltip style: a handle that reads as empty once the
// tooltip's object is gone, so a pool never hands out (or resets) a destroyed tooltip.
template <class T>
struct PooledToolTip {
    Runtime::Ref<T> tooltip;
};

// Every tooltip of the table screen, created from the catalogue's widget assets under one container:
// text hints and text-with-icon hints one at a time on two independent queues, emotes and action-bar
// hints from pools, speech and bid bubbles per call. Pending text hints are dropped when a round ends.
class ToolTipSystem : public Runtime::Component {
public:
    static constexpr const char* RoundOverNotification = "RoundOver";

    // Tells whether the hint a creation action made has ended (at once when nothing was made).
    using HintEnded = std::function<bool()>;
    using CreationAction = std::function<HintEnded()>;

    // The system created last, or null once it is gone.
    static ToolTipSystem* Instance() { return InstanceSlot().Get(); }

    Runtime::Ref<Runtime::GameObject> toolTipsContainer;
    std::deque<CreationAction> textTooltipQueue;
    std::deque<CreationAction> textImageTooltipQueue;
    bool isProcessingTextQueue = false;
    bool isProcessingTextImageQueue = false;

    // Queued: shown once the previous hint of the same kind has ended.
    void GenerateTextToolTip(const std::string& targetString);
    void GenerateTextImageToolTip(const std::string& targetString, std::shared_ptr<const Runtime::Sprite> targetSprite);
    // A hint of that kind is visible or pending.
    bool IsShowingTextTooltip() const { return isProcessingTextQueue; }
    bool IsShowingTextImageTooltip() const { return isProcessingTextImageQueue; }

    // Shown now, beside the seat's avatar; `onComplete` runs when the emote ends, or at once when no
    // emote could be shown, so that nothing waits for it in vain.
    void GenerateEmojiToolTip(const std::string& targetString, int playerSeat, std::function<void()> onComplete);
    // Shown now; the caller may subscribe to its close and close it early. Null (logged) when it could
    // not be made.
    ToolTipStyle_ActionBarTooltip* GenerateActionBarToolTip(LocalizedString textToShow,
                                                            Runtime::RectTransform* targetButton, int roundsToUnlock,
                                                            float showDurartion);
    ToolTipStyle_FTUESpeechBubble* GenerateFTUESpeechToolTip(const std::string& targetString,
                                                             std::shared_ptr<const Runtime::Sprite> targetAvatar,
                                                             float yOffset, const std::string& sortingLayer,
                                                             int sortingOrder);
    // Made, not set up: the caller initialises and animates it.
    ToolTipStyle_BidBubble* GenerateBidBubbleToolTip(int playerSeat, int bidAmount);

    // Destroys the queued hint created last, if it still exists.
    void DismissActiveToolTip();
    Runtime::GameObject* ActiveToolTip() const { return _activeToolTip.Get(); }

    // Back to its pool (which resets it) for the next request; a destroyed tooltip, or one already back,
    // is left alone.
    template <class T>
    void ReleaseToolTip(T* tooltip);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    enum class Queue { Text, TextImage };

    Runtime::Task<> ProcessQueue(Queue which);
    void RegisterPools();
    template <class T>
    T* TakeFromPool();
    // Resolves the asset, logging when it cannot be had.
    GameAsset::ObjectReferencePtr Reference(std::string_view assetId);
    // The component T of a new instance under the container; null (logged, nothing left behind) when
    // the asset, the container or the component is missing.
    template <class T>
    T* Create(const GameAsset::ObjectReferencePtr& reference, std::string_view assetId);
    bool HasServices();

    // The tooltips belong to the table they are shown over.
    struct InstanceState {
        static constexpr std::string_view Name = "ToolTipSystem";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        Runtime::Ref<ToolTipSystem> _instance;
    };
    static Runtime::Ref<ToolTipSystem>& InstanceSlot() { return ProcessState::Of<InstanceState>()._instance; }
    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
    Runtime::Ref<Runtime::GameObject> _activeToolTip;
    bool _poolsRegistered = false;
};

template <class T>
void ToolTipSystem::ReleaseToolTip(T* tooltip) {
    if (!tooltip || tooltip->IsDestroyed()) return;
    using Entry = PooledToolTip<T>;
    if (!ObjectPool::IsRegistered<Entry>()) {
        Runtime::Destroy(tooltip->GetGameObject());
        return;
    }
    for (const auto& entry : ObjectPool::GetDefinition<Entry>().pooledObjects)
        if (entry && entry->tooltip.Get() == tooltip) return;
    ObjectPool::ReleasePooledObject(std::make_shared<Entry>(Entry{Runtime::Ref<T>(tooltip)}));
}

}  // namespace Tarnwick::Spades
