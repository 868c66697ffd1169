#pragma once

#include <string_view>

#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Button;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The cosmetic just won: its picture, a title and a line under it. Each of the context's "displayData",
// "title" and "subtitle" replaces its part of the template only when present.
class CosmeticItemUnlockPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.CosmeticItemUnlockPopup";

    // Template values.
    Runtime::Ref<Runtime::Image> unlockedImage;
    Runtime::Ref<Runtime::Text> titleText;
    Runtime::Ref<Runtime::Text> subtitleText;
    Runtime::Ref<Runtime::Button> closeButton;

    void ClosePopup();

protected:
    void Awake() override;
    void ShowImpl() override;
};

}  // namespace Tarnwick::Spades
