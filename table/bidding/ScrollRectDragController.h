#pragma once

#include <functional>

#include "runtime/scene/Component.h"
#include "runtime/ui/EventHandlers.h"

namespace Tarnwick::Spades {

// Sits on a scroll view and passes its drags on, so that a screen can follow the drag beside the scroll
// view's own motion.
class ScrollRectDragController : public Runtime::Component,
                                 public Runtime::IBeginDragHandler,
                                 public Runtime::IDragHandler,
                                 public Runtime::IEndDragHandler {
public:
    using Handler = std::function<void(Runtime::PointerEventData&)>;
    Handler onBeginDrag;
    Handler onDragging;
    Handler onEndDrag;

    void OnDrag(Runtime::PointerEventData& data) override {
        if (onDragging) onDragging(data);
    }
    void OnBeginDrag(Runtime::PointerEventData& data) override {
        if (onBeginDrag) onBeginDrag(data);
    }
    void OnEndDrag(Runtime::PointerEventData& data) override {
        if (onEndDrag) onEndDrag(data);
    }
};

}  // namespace Tarnwick::Spades
