/*
 * Copies what the popup's context carries into its picture and two texts when it is shown, after
 * the base class has done its own showing, and closes without a result on the button.
 */
#include "meta/cosmetics/picker/CosmeticItemUnlockPopup.h"

#include <memory>
#include <string>

#include "rules/display/EngineDisplayData.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void CosmeticItemUnlockPopup::Awake() {
    if (auto* button = closeButton.Get()) button->OnClick().Subscribe(*this, [this] { ClosePopup(); });
}

void CosmeticItemUnlockPopup::ShowImpl() {
    PopupBase::ShowImpl();
    const ContextPtr context = CurrentContext();
    if (!context) return;
    std::shared_ptr<const GenericDisplayData> displayData;
    if (context->TryGetAs("displayData", displayData))
        if (Runtime::Image* picture = unlockedImage.Get()) {
            // A value that is null or has no icon hides the picture, unlike a missing key, which
            // leaves the image untouched.
            auto icon = displayData ? displayData->icon : nullptr;
            picture->SetEnabled(icon != nullptr);
            if (icon) picture->SetSprite(std::move(icon));
        }
    std::string text;
    if (context->TryGetAs("title", text))
        if (Runtime::Text* title = titleText.Get()) title->SetText(text);
    if (context->TryGetAs("subtitle", text))
        if (Runtime::Text* subtitle = subtitleText.Get()) subtitle->SetText(text);
}

void CosmeticItemUnlockPopup::ClosePopup() {
    // Pressing again while the popup is already closing does nothing.
    if (!IsClosing()) CloseAsVoid();
}

}  // namespace Tarnwick::Spades
