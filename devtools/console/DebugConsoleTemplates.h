#pragma once

#include <string_view>

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class PopupGeneric;

// The debug console's window and the pages of this folder: the general, logs, objectives and general
// calls pages, each registered under its page id.
namespace DebugConsoleTemplates {

inline constexpr std::string_view PopupId = "Popup.DebugConsole";
// Tab buttons per row; the rows wrap so that every page's tab stays readable.
inline constexpr int TabColumns = 4;

// The console: a tab button for each page whose template `registry` holds, in the pages' order.
PopupGeneric& BuildConsole(Runtime::GameObject& root, const Runtime::TemplateRegistry& registry);
void Register(Runtime::TemplateRegistry& registry);

}  // namespace DebugConsoleTemplates

}  // namespace Tarnwick::Spades
