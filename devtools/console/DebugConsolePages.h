#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class DebugConfigLogsTab;
class DebugConfigObjectivesTab;
class DebugConsoleGeneralTab;
namespace DebugConsole {
class GeneralCallsDebugTab;
}

// The page templates of the console's general, logs, objectives and general calls pages, registered
// under their page ids.
namespace DebugConsolePages {

DebugConsoleGeneralTab& BuildGeneralPage(Runtime::GameObject& root);
DebugConfigLogsTab& BuildLogsPage(Runtime::GameObject& root);
DebugConfigObjectivesTab& BuildObjectivesPage(Runtime::GameObject& root);
DebugConsole::GeneralCallsDebugTab& BuildGeneralCallsPage(Runtime::GameObject& root);
void Register(Runtime::TemplateRegistry& registry);

}  // namespace DebugConsolePages

}  // namespace Tarnwick::Spades
