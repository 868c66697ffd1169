#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Canvas.h"

namespace Tarnwick::Spades {

// Puts the element it sits on onto the "Tutorial" sorting layer, above every popup and below the
// pointer's dim and hands: a frame after it starts on its own, and again when asked by its id. The id
// "Card" on a card view becomes "Card_" + the identifier of the card the view shows, so that one card
// of a hand can be asked for by name. Nothing in the game places it yet; it works wherever it is put.
class HighlightedElement : public Runtime::Component {
public:
    static constexpr const char* tutorialLayoutName = "Tutorial";
    static constexpr const char* defaultLayoutName = "Default";
    static constexpr const char* CardId = "Card";

    std::string highlitedelementID;
    bool isHighlighted = false;

    // `state` false puts the element back; true lifts it at `sortingOrder` when `id` is its own.
    void SetHighlightObject(bool state, const std::string& id, int sortingOrder);
    void SetLayoutLayerTutorial(int sortingOrder);
    void SetLayoutLayerDefault();

protected:
    Runtime::Task<> Start() override;
    // Removed while lifted: the element's lift goes with it.
    void OnDestroy() override;

private:
    void ExtendCardId();
    void CheckForHighlight();
    Runtime::Task<> HighlightAfterFrame(int sortingOrder);

    // The canvas the lift uses, and whether the element gave it (then it is taken away again) or found
    // it (then its own layer, order and override are put back).
    Runtime::Ref<Runtime::Canvas> _canvas;
    bool _addedCanvas = false;
    std::string _ownLayer;
    int _ownOrder = 0;
    bool _ownOverride = false;
    bool _recorded = false;
    // A lift waits a frame; a return to default meanwhile wins over it.
    std::uint64_t _generation = 0;
};

}  // namespace Tarnwick::Spades
