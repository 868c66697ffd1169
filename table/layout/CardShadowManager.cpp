/*
 * Keeps a list that pairs each card with a shadow object made from a template, and places the
 * shadows every frame. Update first drops the pairs that have lost either side, then copies
 * position, rotation and scale from card to shadow and adds the offset. Stored transform versions
 * let it pass over pairs where nothing has changed.
 */
#include "table/layout/CardShadowManager.h"

#include <algorithm>

#include "runtime/assets/AssetSystem.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "table/cards/CardController.h"

namespace Tarnwick::Spades {

void CardShadowManager::Awake() {
    InstanceSlot() = Runtime::Ref<CardShadowManager>(this);
    _shadows.reserve(ExpectedShadows);
}

void CardShadowManager::AddShadowToCard(CardController& card) {
    const auto& templates = Runtime::AssetSystem::Current().Templates();
    if (!templates.Contains(_shadowTemplate)) {
        Runtime::PlatformLog::Error("The card shadow template '" + _shadowTemplate + "' is missing; " + card.Name() +
                                    " has no shadow");
        return;
    }
    Runtime::GameObject* parent = _container ? _container.Get() : &GetGameObject();
    auto& shadow = templates.Instantiate(_shadowTemplate, parent);
    _shadows.push_back({Runtime::Ref<CardController>(card), Runtime::Ref<Runtime::GameObject>(shadow)});
    // This only warns: the 65th shadow is still added and followed.
    if (_shadows.size() > ExpectedShadows)
        Runtime::PlatformLog::Warning(std::string(LogCategory) + ": The number of shadows seems a bit too many: " +
                                      std::to_string(_shadows.size()));
}

void CardShadowManager::Update() {
    // A shadow leaves with its card, so no stale shadow stays on the table.
    for (auto& record : _shadows)
        if (!record.cardController && record.shadowTransform) Runtime::Destroy(*record.shadowTransform);
    // From here on both references in every record are live, which the loop below needs, as it
    // dereferences them unchecked.
    std::erase_if(_shadows,
                  [](const CardShadowRecord& record) { return !record.cardController || !record.shadowTransform; });
    if (!(_shadowOffset == _placedOffset)) {
        // 0 is what a new record starts with, so a changed offset also reaches the shadows of
        // cards lying still.
        for (auto& record : _shadows) record.followedVersion = 0;
        _placedOffset = _shadowOffset;
    }
    for (auto& record : _shadows) {
        CardController& card = *record.cardController;
        Runtime::GameObject* source = card.container ? card.container.Get() : &card.GetGameObject();
        auto& from = source->GetTransform();
        auto& to = record.shadowTransform->GetTransform();
        // A transform's version is never handed out twice, so an equal one is the same transform unchanged.
        const std::uint64_t followed = from.Version();
        if (followed == record.followedVersion && to.Version() == record.shadowVersion) continue;
        to.SetPosition(from.Position());
        to.SetRotation(from.Rotation());
        // The direct parent's scale is multiplied in: a card at 0.5 under a parent at 1.2 gives a
        // shadow scale of 0.6.
        Runtime::Vector3 scale = from.LocalScale();
        if (auto* parent = from.Parent()) {
            const Runtime::Vector3 parentScale = parent->LocalScale();
            scale = {scale.x * parentScale.x, scale.y * parentScale.y, scale.z * parentScale.z};
        }
        to.SetLocalScale(scale);
        // The position was set afresh from the card just above, so the offset does not add up from
        // frame to frame.
        to.SetAnchoredPosition(to.AnchoredPosition() + _shadowOffset);
        record.followedVersion = followed;
        // Read after the last setter, since the placing itself changes the shadow; an earlier
        // reading would not match next frame.
        record.shadowVersion = to.Version();
    }
}

}  // namespace Tarnwick::Spades
