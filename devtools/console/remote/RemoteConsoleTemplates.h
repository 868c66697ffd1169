#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades::DebugConsole {

class DebugConsoleVariablesViewTab;
class DebugConfigTab;
class DebugConsoleOverridesTab;
class DebugConsoleExperimentsTab;
class DebugConsoleTournamentsTab;

// The console's remote pages: the variables, the variable overrides, the override widgets, the
// experiments and the tournaments, each filling the console's page area.
namespace RemoteConsoleTemplates {

DebugConsoleVariablesViewTab& BuildVariablesView(Runtime::GameObject& root);
DebugConfigTab& BuildConfig(Runtime::GameObject& root);
void BuildConfigVariableButton(Runtime::GameObject& root);
DebugConsoleOverridesTab& BuildOverrides(Runtime::GameObject& root);
DebugConsoleExperimentsTab& BuildExperiments(Runtime::GameObject& root);
DebugConsoleTournamentsTab& BuildTournaments(Runtime::GameObject& root);

// Under the page ids of the console, and the overrides page's variable button.
void Register(Runtime::TemplateRegistry& registry);

}  // namespace RemoteConsoleTemplates

}  // namespace Tarnwick::Spades::DebugConsole
