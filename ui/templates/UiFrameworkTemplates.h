#pragma once

namespace Runtime {
class TemplateRegistry;
}

namespace Tarnwick::Spades {

// Registers every template the UI framework owns: the popup layers' canvases, the generic dialogs, the
// standard buttons, the toast, the loading overlay, the tooltips, the pointing hand, the
// small widgets (markers, glows), the audio system and the tab button. Start-up calls it
// once on the asset system's registry before anything is instantiated.
void RegisterUiFrameworkTemplates(Runtime::TemplateRegistry& registry);

}  // namespace Tarnwick::Spades
