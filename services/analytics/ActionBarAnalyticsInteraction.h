#pragma once

#include "foundation/core/Context.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

// On an action-bar button: each tap posts "ActionButtonTap" with the current game facts and the
// button's name, for the data-driven analytics rows that listen for it. Main thread only.
class ActionBarAnalyticsInteraction : public Runtime::Component {
public:
    enum class ButtonName { newGame = 0, games = 1, rings = 2, goals = 3, league = 4, calendar = 5 };

    explicit ActionBarAnalyticsInteraction(ButtonName name = ButtonName::newGame) : buttonName(name) {}

    void PushNotification();

    ButtonName buttonName;

protected:
    Runtime::Task<> Start() override;

private:
    ContextPtr interactionContext = MakeContext();
};

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::ActionBarAnalyticsInteraction::ButtonName,
                   "Tarnwick.Spades.ActionBarAnalyticsInteraction.ButtonName", newGame, games, rings, goals, league,
                   calendar)
