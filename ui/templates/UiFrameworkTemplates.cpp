/*
 * Gathers the template registrations of the UI framework's parts behind one function, which hands
 * the same registry to each part in turn and keeps nothing itself. A new family of UI templates
 * has to be added to this list to be registered with the rest.
 */
#include "ui/templates/UiFrameworkTemplates.h"

#include "ui/audio/AudioTemplates.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/loading/LoadingTemplates.h"
#include "ui/pointer/PointerTemplates.h"
#include "ui/popups/PopupCanvasTemplates.h"
#include "ui/popups/dialog/DialogTemplates.h"
#include "ui/tabs/TabTemplates.h"
#include "ui/toasts/ToastTemplates.h"
#include "ui/tooltips/ToolTipTemplates.h"
#include "ui/widgets/WidgetTemplates.h"

namespace Tarnwick::Spades {

void RegisterUiFrameworkTemplates(Runtime::TemplateRegistry& registry) {
    PopupCanvasTemplates::RegisterPopupCanvasTemplates(registry);
    DialogTemplates::RegisterDialogTemplates(registry);
    ButtonTemplates::RegisterButtonTemplates(registry);
    ToastTemplates::RegisterToastTemplates(registry);
    LoadingTemplates::RegisterLoadingTemplates(registry);
    ToolTipTemplates::RegisterToolTipTemplates(registry);
    // Spelled out from Tarnwick, unlike its neighbours, which are named relative to
    // Tarnwick::Spades.
    Tarnwick::PointerTemplates::RegisterPointerTemplates(registry);
    WidgetTemplates::RegisterWidgetTemplates(registry);
    AudioTemplates::RegisterAudioTemplates(registry);
    TabTemplates::RegisterTabTemplates(registry);
}

}  // namespace Tarnwick::Spades
