#pragma once

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "table/layout/LayersManager.h"

namespace Tarnwick::Spades {

// Lifts a scene object above the tutorial overlay and puts it back: what the table's widgets ask of the
// tutorial's pointing hand. The tutorial registers its pointer manager under this interface in the service
// locator; until it does, LayerObjectHighlighter below does the lifting itself.
class IObjectHighlighter {
public:
    virtual ~IObjectHighlighter() = default;

    virtual void HighlightObject(Runtime::GameObject& object, int sortingOrder) = 0;
    virtual void DeHighlightObject(Runtime::GameObject& object) = 0;
};

// Gives the object a canvas of its own when it has none and moves that canvas to the hand-pointer layer
// through the layers manager, which remembers where it was.
class LayerObjectHighlighter final : public IObjectHighlighter {
public:
    void HighlightObject(Runtime::GameObject& object, int sortingOrder) override {
        auto* layers = LayersManager::Instance();
        if (!layers) {
            Runtime::PlatformLog::Error("LayerObjectHighlighter: no layers manager to lift \"" + object.Name() +
                                        "\" with; it stays where it is");
            return;
        }
        auto* canvas = object.GetComponent<Runtime::Canvas>();
        if (!canvas) canvas = &object.AddComponent<Runtime::Canvas>();
        layers->ChangeLayer(*canvas, UILayerName::HandPointer, sortingOrder);
    }

    void DeHighlightObject(Runtime::GameObject& object) override {
        auto* layers = LayersManager::Instance();
        auto* canvas = object.GetComponent<Runtime::Canvas>();
        if (layers && canvas) layers->RestoreDefaultState(*canvas);
    }
};

}  // namespace Tarnwick::Spades
