#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "runtime/math/Vector2.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

class CardController;

// Gives every card view a shadow that follows it each frame. The latest one made serves the table.
class CardShadowManager : public Runtime::Component {
public:
    static constexpr const char* LogCategory = "CardShadowManager";
    static constexpr const char* ShadowTemplateId = "Cards/Shadow";
    static constexpr std::size_t ExpectedShadows = 64;

    struct CardShadowRecord {
        Runtime::Ref<CardController> cardController;
        Runtime::Ref<Runtime::GameObject> shadowTransform;
        // The versions of the followed transform and of the shadow when the shadow was last placed: a
        // card that has not moved (nor its shadow been moved) is not followed again.
        std::uint64_t followedVersion = 0;
        std::uint64_t shadowVersion = 0;
    };

    Runtime::Ref<Runtime::GameObject> _container;
    std::string _shadowTemplate = ShadowTemplateId;
    Runtime::Vector2 _shadowOffset{0, 0};

    static CardShadowManager* Instance() { return InstanceSlot().Get(); }

    void AddShadowToCard(CardController& card);
    const std::vector<CardShadowRecord>& Shadows() const { return _shadows; }

protected:
    void Awake() override;
    void Update() override;

private:
    // The shadows belong to the table of the running scene.
    struct InstanceState {
        static constexpr std::string_view Name = "CardShadowManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        Runtime::Ref<CardShadowManager> _instance;
    };
    static Runtime::Ref<CardShadowManager>& InstanceSlot() { return ProcessState::Of<InstanceState>()._instance; }
    std::vector<CardShadowRecord> _shadows;
    // The offset the shadows were placed with.
    Runtime::Vector2 _placedOffset{0, 0};
};

}  // namespace Tarnwick::Spades
