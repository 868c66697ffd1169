#pragma once

#include <exception>
#include <memory>
#include <string_view>

#include "rules/display/EngineDisplayData.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"

namespace Tarnwick::Spades::UIHelpers {

// What the three cosmetic views share: the picture they keep in step, and what shows while the
// chosen item has no picture. With a fallback the template's own drawing stays; without one the
// picture is hidden, so a missing icon never shows as a blank box.
class CosmeticImageView : public Runtime::Component {
public:
    // Template values. `image` may be left empty: the image on the view's own object is used.
    Runtime::Ref<Runtime::Image> image;
    std::shared_ptr<const Runtime::Sprite> fallbackSprite;

    // The picture shown now; null while the image is hidden.
    std::shared_ptr<const Runtime::Sprite> ShownSprite() const;

protected:
    void ResolveImage();
    void Show(const std::shared_ptr<const GenericDisplayData>& displayData);
    void ShowSprite(std::shared_ptr<const Runtime::Sprite> sprite);
    // Logs a manager that cannot answer yet (not initialized) instead of letting the view fail.
    static void LogUnavailable(std::string_view view, const std::exception& error);

private:
    bool _hiddenForWantOfPicture = false;
};

}  // namespace Tarnwick::Spades::UIHelpers
