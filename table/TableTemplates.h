#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class CardController;

// The table's templates: the card view, the card fronts of the card styles and the card shadow.
class TableTemplates {
public:
    static constexpr const char* CardViewId = "Cards/Card";
    static constexpr const char* CardShadowId = "Cards/Shadow";
    static constexpr float DimmedAlpha = 0.45f;

    static void RegisterTableTemplates(Runtime::TemplateRegistry& registry);
    static void BuildCardView(Runtime::GameObject& root);
    static void BuildCardShadow(Runtime::GameObject& root);
    // The view's Super Spade morph: its object, inactive, over the card.
    static void BuildSuperSpadeAnimation(Runtime::GameObject& root, CardController& view);
};

}  // namespace Tarnwick::Spades
