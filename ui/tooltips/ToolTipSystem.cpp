/*
 * Turns requests for tooltips into objects made from widget assets under one container. Reference
 * finds the asset, and Create instantiates it and picks out the style component. Queued hints are
 * stored as creation actions, which ProcessQueue runs one at a time, polling each hint until it
 * has ended. Emotes and action-bar tooltips come through TakeFromPool, so that released ones are
 * used again. A step that fails gives null or a hint that counts as ended, so callers and queues
 * carry on without a tooltip.
 */
#include "ui/tooltips/ToolTipSystem.h"

#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "ui/tooltips/ToolTipStyle_Text.h"
#include "ui/tooltips/ToolTipStyle_TextImage.h"
#include "ui/tooltips/ToolTipTemplates.h"

namespace Tarnwick::Spades {

namespace {

void LogError(const std::string& message) { Runtime::PlatformLog::Error("ToolTipSystem: " + message); }

// A hint whose tooltip is gone, however it went, has ended too: the queue never waits on it.
template <class T>
ToolTipSystem::HintEnded EndOf(T* style) {
    // A Ref rather than the raw pointer, because the tooltip can be destroyed between two polls.
    // The empty test comes first, so the flag is read from a living style.
    Runtime::Ref<T> watched(style);
    return [watched] { return !watched || watched->isDestroyed; };
}

// Stands in for a hint that could not be made: it reads as ended when first asked, and the queue
// goes on to its next action.
ToolTipSystem::HintEnded NothingShown() {
    return [] { return true; };
}

}  // namespace

void ToolTipSystem::Awake() {
    InstanceSlot() = this;
    // Either lookup may give null this early; HasServices asks again when a tooltip is wanted.
    _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
}

Runtime::Task<> ToolTipSystem::Start() {
    // TakeFromPool may have registered the pools before this ran.
    if (!_poolsRegistered) RegisterPools();
    // Drops the waiting text hints. The one on screen has already left the queue and runs to its
    // own end, and the text-with-icon queue is untouched.
    NotificationManager::AddObserver(RoundOverNotification, *this,
                                     [this](const NotificationPtr&) { textTooltipQueue.clear(); });
    return {};
}

void ToolTipSystem::OnDestroy() {
    // The observer captures this system by pointer, so it has to be removed before the system
    // goes.
    NotificationManager::RemoveObserver(this);
}

bool ToolTipSystem::HasServices() {
    // Start-up may register the services after the table scene was built.
    if (!_assetInstantiator) _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    if (!_gameAssetDataHolder) _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
    if (_assetInstantiator && _gameAssetDataHolder) return true;
    LogError("no asset instantiator or asset catalogue is registered, no tooltip can be made");
    return false;
}

GameAsset::ObjectReferencePtr ToolTipSystem::Reference(std::string_view assetId) {
    // Null means the services or the asset are missing, and both cases are logged on the way.
    // Create therefore returns quietly when it is handed a null reference.
    if (!HasServices()) return nullptr;
    GameAsset::ObjectReferencePtr reference =
        _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, assetId);
    if (!reference) LogError("the widget asset '" + std::string(assetId) + "' is missing");
    return reference;
}

template <class T>
T* ToolTipSystem::Create(const GameAsset::ObjectReferencePtr& reference, std::string_view assetId) {
    if (!reference || !HasServices()) return nullptr;
    Runtime::GameObject* container = toolTipsContainer.Get();
    if (!container) {
        LogError("no tooltip container, '" + std::string(assetId) + "' is not shown");
        return nullptr;
    }
    GameAsset::IAssetInstantiator::Instance instance = _assetInstantiator->InstantiateLocal(reference, container);
    if (!instance) return nullptr;  // the instantiator logged why
    if (T* style = instance->GetComponent<T>()) return style;
    LogError("the widget asset '" + std::string(assetId) + "' has no tooltip style of its kind");
    // An instance without the wanted component is removed again, or it would stay under the
    // container with no one holding it.
    Runtime::Destroy(*instance);
    return nullptr;
}

void ToolTipSystem::GenerateTextToolTip(const std::string& targetString) {
    GameAsset::ObjectReferencePtr reference = Reference(ToolTipTemplates::TextToolTipId);
    if (!reference) return;
    // The asset is looked up now, but the object is made when the hint's turn comes. The text is
    // captured by copy, since the caller's string may be gone by then.
    textTooltipQueue.push_back([this, reference, targetString]() -> HintEnded {
        auto* style = Create<ToolTipStyle_Text>(reference, ToolTipTemplates::TextToolTipId);
        if (!style) return NothingShown();
        // Shared by both queues, so the later creation wins: with a text hint up and then an icon
        // hint made, DismissActiveToolTip destroys the icon hint and leaves the text hint alone.
        _activeToolTip = &style->GetGameObject();
        style->InitializeToolTip(targetString);
        return EndOf(style);
    });
    // A loop that is already running finds the new action once its current hint ends. A second
    // loop would show two hints of one kind together.
    if (!isProcessingTextQueue) ProcessQueue(Queue::Text).Forget();
}

void ToolTipSystem::GenerateTextImageToolTip(const std::string& targetString,
                                             std::shared_ptr<const Runtime::Sprite> targetSprite) {
    GameAsset::ObjectReferencePtr reference = Reference(ToolTipTemplates::TextImageToolTipId);
    if (!reference) return;
    // The captured pointer keeps the sprite alive while the hint waits its turn.
    textImageTooltipQueue.push_back([this, reference, targetString, targetSprite]() -> HintEnded {
        auto* style = Create<ToolTipStyle_TextImage>(reference, ToolTipTemplates::TextImageToolTipId);
        if (!style) return NothingShown();
        _activeToolTip = &style->GetGameObject();
        style->InitializeToolTip(targetString, targetSprite);
        return EndOf(style);
    });
    if (!isProcessingTextImageQueue) ProcessQueue(Queue::TextImage).Forget();
}

Runtime::Task<> ToolTipSystem::ProcessQueue(Queue which) {
    // Members of this system: the routine is bound to it and ends with it.
    bool& processing = which == Queue::Text ? isProcessingTextQueue : isProcessingTextImageQueue;
    std::deque<CreationAction>& queue = which == Queue::Text ? textTooltipQueue : textImageTooltipQueue;
    // Set before the first wait, so requests made while a hint is up join this loop instead of
    // starting another.
    processing = true;
    while (!queue.empty()) {
        CreationAction action = std::move(queue.front());
        // Taken off before it runs, so the queue holds just the hints still to come and clearing
        // it cannot disturb the one being shown. With A and B queued, A is removed and shown, and
        // B stays until A has ended.
        queue.pop_front();
        HintEnded ended = action();
        // Each queue waits for its own hint only: dismissing the other kind's hint does not let this
        // one's next hint in early.
        auto wait = Runtime::WaitUntil(std::move(ended));
        co_await wait;
    }
    // Nothing waits between the last empty test and this line, so a hint queued later sees the
    // flag down and starts a new loop.
    processing = false;
}

void ToolTipSystem::RegisterPools() {
    _poolsRegistered = true;
    // The pools are process-wide and may outlive this system, so their factories hold a Ref
    // instead of a plain pointer. Once the system is gone they return an entry with no tooltip,
    // which TakeFromPool treats as a failed creation.
    Runtime::Ref<ToolTipSystem> self(this);
    ObjectPool::RegisterPool<PooledToolTip<ToolTipStyle_Emoji>>(
        [self] {
            auto entry = std::make_shared<PooledToolTip<ToolTipStyle_Emoji>>();
            if (ToolTipSystem* system = self.Get())
                entry->tooltip = system->Create<ToolTipStyle_Emoji>(
                    system->Reference(ToolTipTemplates::EmojiToolTipId), ToolTipTemplates::EmojiToolTipId);
            return entry;
        },
        [](PooledToolTip<ToolTipStyle_Emoji>& entry) {
            // A tooltip destroyed before its reset leaves an empty handle, and there is nothing to
            // reset.
            if (entry.tooltip) entry.tooltip->ResetState();
        });
    ObjectPool::RegisterPool<PooledToolTip<ToolTipStyle_ActionBarTooltip>>(
        [self] {
            auto entry = std::make_shared<PooledToolTip<ToolTipStyle_ActionBarTooltip>>();
            if (ToolTipSystem* system = self.Get())
                entry->tooltip = system->Create<ToolTipStyle_ActionBarTooltip>(
                    system->Reference(ToolTipTemplates::ActionBarToolTipId), ToolTipTemplates::ActionBarToolTipId);
            return entry;
        },
        [](PooledToolTip<ToolTipStyle_ActionBarTooltip>& entry) {
            if (entry.tooltip) entry.tooltip->ResetState();
        });
}

template <class T>
T* ToolTipSystem::TakeFromPool() {
    // Asked for before this system's first frame: its pools come now rather than after.
    if (!_poolsRegistered) RegisterPools();
    using Entry = PooledToolTip<T>;
    // Keeps taking entries until one holds a living tooltip. With two destroyed tooltips in the
    // pool, the first two passes drop them and the third has a new one made; if that fails too,
    // the result is null.
    for (;;) {
        // Read before the take, which can itself empty the list; afterwards a reused entry could
        // not be told from a new one.
        const bool reusing = !ObjectPool::GetDefinition<Entry>().pooledObjects.empty();
        std::shared_ptr<Entry> entry = ObjectPool::GetPooledObject<Entry>();
        // The tooltip alone is handed out and its entry let go; ReleaseToolTip wraps it in a fresh
        // entry when it comes back.
        if (entry && entry->tooltip) return entry->tooltip.Get();
        // A free tooltip destroyed while it waited is dropped; a new one that could not be made ends it.
        if (!reusing) return nullptr;
    }
}

void ToolTipSystem::GenerateEmojiToolTip(const std::string& targetString, int playerSeat,
                                         std::function<void()> onComplete) {
    ToolTipStyle_Emoji* emoji = TakeFromPool<ToolTipStyle_Emoji>();
    if (!emoji) {
        // No emote exists to report its end, so the callback runs here; otherwise it is handed on
        // to the emote below.
        if (onComplete) onComplete();
        return;
    }
    emoji->InitializeToolTip(targetString, playerSeat, std::move(onComplete));
}

ToolTipStyle_ActionBarTooltip* ToolTipSystem::GenerateActionBarToolTip(LocalizedString textToShow,
                                                                       Runtime::RectTransform* targetButton,
                                                                       int roundsToUnlock, float showDurartion) {
    ToolTipStyle_ActionBarTooltip* tooltip = TakeFromPool<ToolTipStyle_ActionBarTooltip>();
    // The failure has been logged by the time the null arrives here, so it is just passed on.
    if (!tooltip) return nullptr;
    tooltip->InitializeToolTip(std::move(textToShow), targetButton, roundsToUnlock, showDurartion);
    return tooltip;
}

ToolTipStyle_FTUESpeechBubble* ToolTipSystem::GenerateFTUESpeechToolTip(
    const std::string& targetString, std::shared_ptr<const Runtime::Sprite> targetAvatar, float yOffset,
    const std::string& sortingLayer, int sortingOrder) {
    // Made anew for each call and not recorded as the active tooltip, so DismissActiveToolTip does
    // not reach it; the bubble has its own Dismiss.
    auto* bubble = Create<ToolTipStyle_FTUESpeechBubble>(Reference(ToolTipTemplates::SpeechBubbleToolTipId),
                                                         ToolTipTemplates::SpeechBubbleToolTipId);
    if (!bubble) return nullptr;
    bubble->InitializeToolTip(targetString, std::move(targetAvatar), yOffset, sortingLayer, sortingOrder);
    return bubble;
}

ToolTipStyle_BidBubble* ToolTipSystem::GenerateBidBubbleToolTip(int /*playerSeat*/, int /*bidAmount*/) {
    // Null when the asset or the instance cannot be had, so the caller has to check before setting
    // the bubble up.
    return Create<ToolTipStyle_BidBubble>(Reference(ToolTipTemplates::BidBubbleToolTipId),
                                          ToolTipTemplates::BidBubbleToolTipId);
}

void ToolTipSystem::DismissActiveToolTip() {
    // This leaves the style's isDestroyed flag alone; the queue moves on because the handle held
    // by EndOf turns empty. A second call finds no object and does nothing until another queued
    // hint has been created.
    if (Runtime::GameObject* active = _activeToolTip.Get()) Runtime::Destroy(*active);
}

}  // namespace Tarnwick::Spades
