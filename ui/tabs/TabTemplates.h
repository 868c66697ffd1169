#pragma once

#include <string_view>

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades::TabTemplates {

// The themed tab button that TabSystem makes one of per tab (asset type TabViewAssets).
constexpr std::string_view TabButtonId = "Tab.Button";
constexpr float TabButtonWidth = 320.0f;
constexpr float TabButtonHeight = 120.0f;

void BuildTabButton(Runtime::GameObject& root);
void RegisterTabTemplates(Runtime::TemplateRegistry& registry);

}  // namespace Tarnwick::Spades::TabTemplates
