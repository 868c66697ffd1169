#pragma once

#include <functional>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"

namespace Tarnwick::Spades {

class CardController;

// A place of the play area that a dragged card may be dropped on; lit while a card is over it.
class DropLocation : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Image> hilightImage;
    std::function<void(CardController&)> DropAccepted;

    void ShowHilight(bool show) {
        if (hilightImage) hilightImage->GetGameObject().SetActive(show);
    }

protected:
    void Awake() override { ShowHilight(false); }
};

}  // namespace Tarnwick::Spades
