#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Button;
}

namespace Tarnwick::Spades {

class PreviouslyPlayedCardsWidget;

// The table's button that opens and closes the played-cards panel.
class PreviouslyPlayedCardsButton : public Runtime::Component {
public:
    // Template values.
    Runtime::Ref<Runtime::GameObject> previousCardsWidgetTransform;
    Runtime::Ref<PreviouslyPlayedCardsWidget> previousCardsWidget;
    Runtime::Ref<Runtime::Button> playedCardsButton;

    void ToggleWidget();
    void ShowWidget();
    void HideWidget();

protected:
    void Awake() override;
};

}  // namespace Tarnwick::Spades
