/*
 * Hands made-up pointer paths to ClassifyCardGesture and checks the gesture it names, with no
 * scene, clock or input system involved. Straight lays out timed samples, Press splits such a list
 * into moves and a release and adds the card's bottom edge and the play line, and the classifier
 * judges the result. The cases sit close to both sides of each boundary, and a second test shows
 * that the limits follow the thresholds passed in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "table/hand/CardGesture.h"

namespace {

using Tarnwick::Spades::CardGestureKind;
using Tarnwick::Spades::CardGestureThresholds;
using Tarnwick::Spades::CardPointerPath;
using Tarnwick::Spades::CardPointerSample;
using Tarnwick::Spades::ClassifyCardGesture;

// A straight path from (500, 200) by `by`, in `steps` moves spread over `seconds`, let go at its end.
std::vector<CardPointerSample> Straight(Runtime::Vector2 by, int steps, double seconds) {
    const Runtime::Vector2 from{500, 200};
    std::vector<CardPointerSample> path{{from, 0}};
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        path.push_back({{from.x + by.x * t, from.y + by.y * t}, seconds * t});
    }
    // The release repeats the place and time of the last move, so letting go adds neither travel
    // nor delay. Without steps there is no move to repeat, and the release lies on the start after
    // `seconds`.
    path.push_back(steps == 0 ? CardPointerSample{from, seconds} : path.back());
    return path;
}

// The samples before the last are the press and its moves; the last is the release.
CardPointerPath Press(std::vector<CardPointerSample> samples, bool dragAllowed, float cardBottom) {
    CardPointerPath press;
    // An empty list leaves the release at its default and the path empty, the same as a pointer
    // that never went down.
    if (!samples.empty()) {
        press.release = samples.back();
        samples.pop_back();
    }
    press.path = std::move(samples);
    press.dragAllowed = dragAllowed;
    press.cardBottom = cardBottom;
    press.playLine = 650;
    return press;
}

// Degrees run counter-clockwise from the positive x axis with y pointing up: 44 degrees over 60 px
// gives about (43.2, 41.7), a little flatter than the diagonal.
Runtime::Vector2 AtDegrees(float degrees, float length) {
    const float r = degrees * 3.14159265f / 180;
    return {length * std::cos(r), length * std::sin(r)};
}

// About 40 px up and to the right at exactly 45 degrees (exact in binary, so both axes move alike).
constexpr Runtime::Vector2 Diagonal{28.5f, 28.5f};

struct Case {
    std::string name;
    std::vector<CardPointerSample> path;
    bool dragAllowed;
    float cardBottom;  // the play line is at 650
    CardGestureKind expected;
};

TEST(CardGestureTest, PointerPathsAreJudgedByTravelAngleTimeAndThePlayLine) {
    const CardGestureThresholds thresholds;
    // Travel is judged from the moves in the path, not from the release: 400 px between press and
    // release without a move is a tap, while 60 px out and back is still a drag. A drag is thrown
    // when it takes less than 0.3 s and points between 45 and 135 degrees, 45 included. Otherwise
    // the card's bottom must be strictly above 650 to play.
    const std::vector<Case> cases = {
        {"a press released where it began", Straight({0, 0}, 0, 0), true, 0, CardGestureKind::Tap},
        {"a 25 px upward flick in 0.1 s", Straight({0, 25}, 5, 0.1), true, 0, CardGestureKind::Tap},
        {"exactly 30 px is not yet a drag", Straight({30, 0}, 3, 1), true, 0, CardGestureKind::Tap},
        {"40 px at 45 degrees in 0.29 s", Straight(Diagonal, 4, 0.29), true, 0, CardGestureKind::Throw},
        {"the same flick in 0.3 s, below the line", Straight(Diagonal, 4, 0.3), true, 0, CardGestureKind::SnapBack},
        {"the same flick in 0.3 s, over the line", Straight(Diagonal, 4, 0.3), true, 651, CardGestureKind::DragToLine},
        {"a quick flick at 44 degrees", Straight(AtDegrees(44, 60), 3, 0.1), true, 0, CardGestureKind::SnapBack},
        {"a quick flick just inside 135 degrees", Straight(AtDegrees(134.9f, 60), 3, 0.1), true, 0,
         CardGestureKind::Throw},
        {"a quick flick at 136 degrees", Straight(AtDegrees(136, 60), 3, 0.1), true, 0, CardGestureKind::SnapBack},
        {"a quick flick downwards", Straight({0, -80}, 3, 0.1), true, 0, CardGestureKind::SnapBack},
        {"a slow sideways drag of 200 px below the line", Straight({200, 0}, 20, 1), true, 0,
         CardGestureKind::SnapBack},
        {"the same drag with the bottom just over the line", Straight({200, 0}, 20, 1), true, 652,
         CardGestureKind::DragToLine},
        {"the bottom exactly on the line", Straight({200, 0}, 20, 1), true, 650, CardGestureKind::SnapBack},
        {"pulled away and brought back", {{{500, 200}, 0}, {{560, 200}, 0.5}, {{500, 200}, 1}}, true, 0,
         CardGestureKind::SnapBack},
        {"a release far from the press, without a move", {{{500, 200}, 0}, {{500, 600}, 0.1}}, true, 700,
         CardGestureKind::Tap},
        {"a drag let go after dragging was switched off", Straight({0, 600}, 20, 1), false, 700,
         CardGestureKind::None},
        {"with dragging off the moves never reach the path", {{{500, 200}, 0}, {{700, 900}, 1}}, false, 0,
         CardGestureKind::Tap},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyCardGesture(Press(c.path, c.dragAllowed, c.cardBottom), thresholds), c.expected) << c.name;
    }
    EXPECT_EQ(ClassifyCardGesture(CardPointerPath{}, thresholds), CardGestureKind::None) << "no press at all";
}

TEST(CardGestureTest, TheThresholdsAreTheCallersToSet) {
    CardGestureThresholds wide;
    wide.minimumSwipeTriggerDistance = 100;
    wide.throwTimeThreshold = 1;
    // Both paths take 0.5 s and pass 30 px, so the default limits would make each a snap back.
    // With 100 px and 1 s, 90 px is too short to be a drag and 110 px is quick enough for a throw.
    EXPECT_EQ(ClassifyCardGesture(Press(Straight({0, 90}, 3, 0.5), true, 0), wide), CardGestureKind::Tap);
    EXPECT_EQ(ClassifyCardGesture(Press(Straight({0, 110}, 3, 0.5), true, 0), wide), CardGestureKind::Throw);
}

}  // namespace
