#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class DebugConsoleInventoryTab;
class DebugConsoleSaveLoadTab;
class DebugConsolePopupsTab;
class DebugConsoleLeaguesTab;
class DebugConsoleHapticsTab;

// The console pages of this folder, registered under their ids of DebugConsolePageIds: inventory,
// save/load, popups, leagues (with the daily-deal and advert-revenue widgets) and haptics.
namespace DebugConsolePageTemplates {

void Register(Runtime::TemplateRegistry& registry);

DebugConsoleInventoryTab& BuildInventoryTab(Runtime::GameObject& root);
DebugConsoleSaveLoadTab& BuildSaveLoadTab(Runtime::GameObject& root);
DebugConsolePopupsTab& BuildPopupsTab(Runtime::GameObject& root);
DebugConsoleLeaguesTab& BuildLeaguesTab(Runtime::GameObject& root);
DebugConsoleHapticsTab& BuildHapticsTab(Runtime::GameObject& root);

}  // namespace DebugConsolePageTemplates

}  // namespace Tarnwick::Spades
