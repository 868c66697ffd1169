#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Shadow.h"
#include "runtime/ui/Text.h"
#include "table/assets/TeamAestheticDefinitions.h"
#include "ui/widgets/progress/ProgressBar.h"

namespace Tarnwick::Spades {

// The older seat widget: an avatar, a name and the seat's bid and trick counts. The game table keeps
// one per seat and only slides their scene objects out at game over and back in at a new game; the
// bag, trick and bid views below are kept for scenes authored with them and are not driven.
class PlayerWidget : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Image> _avatarImage;
    Runtime::Ref<Runtime::Text> _nameText;  // may be absent
    Runtime::Ref<Runtime::Text> _scoreText;
    std::int32_t _bidNumber = 0;
    std::int32_t _trickNumber = 0;
    // Not in use.
    Runtime::Ref<Runtime::GameObject> bagWidget;
    Runtime::Ref<Runtime::Text> bagText;
    Runtime::Ref<ProgressBar> bagProgress;
    Runtime::Ref<Runtime::Image> avatarBorder;
    Runtime::Ref<Runtime::Shadow> nameOutline;
    TeamAestheticDefinitions teamAesthetics;
    Runtime::Ref<Runtime::Text> trickText;
    Runtime::Ref<Runtime::Text> bidText;

    void SetPlayer(const std::string& playerName, std::shared_ptr<const Runtime::Sprite> avatarSprite,
                   std::int32_t team);
    void SetTricks(std::int32_t tricks) { _trickNumber = tricks; }
    void IncrementTricks(std::int32_t /*previousTricks*/, std::int32_t currentTricks, float /*duration*/) {
        _trickNumber = currentTricks;
    }
    void SetBid(std::int32_t bid) { _bidNumber = bid; }
    void IncrementBid(std::int32_t bid, float /*duration*/) { _bidNumber = bid; }
    void SetBags(std::int32_t /*bags*/) {}
    void IncrementBags(std::int32_t /*newBags*/, std::int32_t /*finalBags*/, float /*duration*/) {}
    void UpdateScoreText() {}
};

}  // namespace Tarnwick::Spades
