#pragma once

#include "runtime/core/Task.h"
#include "ui/popups/PopupBase.h"

namespace Tarnwick::Spades {

// The common life of the team-score explanations: the table waits (GameController::paused) from the
// moment one is shown until it ends. It ends by its Close, but also by being destroyed another way (a
// scene reload takes the popup with it): the pause is released on every path, and only by the popup that
// took it, so the table is never left holding for a popup that is gone.
class TeamScorePopupBase : public PopupBase {
public:
    Runtime::Task<> Close() override;

    // Whether this popup holds the table's pause now.
    bool HoldsTablePause() const { return _holdsPause; }

protected:
    // Takes the pause; the derived ShowImpl calls it first.
    void PauseTable();
    void ReleaseTablePause();
    void DoDestroy() override;

private:
    bool _holdsPause = false;
};

}  // namespace Tarnwick::Spades
