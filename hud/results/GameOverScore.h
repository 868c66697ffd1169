#pragma once

#include <string>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The score text of one of the game-over panel's score panels.
class GameOverScore : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Text> scoreText;

    void SetScoreText(const std::string& text);
};

}  // namespace Tarnwick::Spades
