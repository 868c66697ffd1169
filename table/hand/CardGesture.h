#pragma once

#include <vector>

#include "runtime/math/Vector2.h"

namespace Tarnwick::Spades {

// What a press on a card ended as.
enum class CardGestureKind {
    None,        // a drag that was let go after dragging was switched off: the card is left alone
    Tap,         // released without becoming a drag
    Throw,       // a quick upward flick
    DragToLine,  // dragged until its bottom edge was over the play line
    SnapBack,    // dragged, but let go below the line
};

struct CardGestureThresholds {
    // Pointer travel in screen pixels beyond which a press becomes a drag.
    float minimumSwipeTriggerDistance = 30;
    // A throw ends sooner than this many seconds after the press.
    float throwTimeThreshold = 0.3f;
    // The angles, in degrees (90 straight up), that count as upward; both ends included.
    float upwardSwipeMinAngle = 45;
    float upwardSwipeMaxAngle = 135;
};

struct CardPointerSample {
    Runtime::Vector2 position;  // screen pixels
    double time = 0;            // seconds
};

// One press from start to release. `path` holds the press, then every move the card followed; with
// dragging off the moves are left out, since the card never followed them. Only moves make a drag:
// the release is where the gesture ends, judged for its angle and time.
struct CardPointerPath {
    std::vector<CardPointerSample> path;
    CardPointerSample release;
    // Dragging is still allowed when the pointer is let go.
    bool dragAllowed = true;
    // The card's bottom edge where it was let go, and the play line, in the same units.
    float cardBottom = 0;
    float playLine = 0;
};

// Whether the pointer has travelled far enough from the press to make it a drag.
bool IsCardDrag(Runtime::Vector2 press, Runtime::Vector2 now, const CardGestureThresholds& thresholds);

// The gesture a finished press makes; an empty path is no gesture.
CardGestureKind ClassifyCardGesture(const CardPointerPath& press, const CardGestureThresholds& thresholds);

// Whether the gesture sends the card to the table.
inline bool PlaysCard(CardGestureKind kind) {
    return kind == CardGestureKind::Tap || kind == CardGestureKind::Throw || kind == CardGestureKind::DragToLine;
}

}  // namespace Tarnwick::Spades
