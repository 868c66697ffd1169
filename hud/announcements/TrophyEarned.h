#pragma once

#include <cstdint>
#include <memory>

#include "foundation/core/IDebug.h"
#include "hud/announcements/AnnouncementContextSetter.h"
#include "runtime/math/Color.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

enum class TrophyType : std::int32_t { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::TrophyType, "Tarnwick.Spades.TrophyType", None, Bronze, Silver, Gold)

namespace Tarnwick::Spades {

// A month's trophy earned: the month's picture in the trophy, laurel and trophy in the metal of the
// trophy's type, and the type's caption. Context: "trophyMonth" (a sprite) and "trophyType" (int32 or
// TrophyType); without both the card keeps its authored look. The metals are colour washes.
class TrophyEarned : public Runtime::Component {
public:
    Runtime::Ref<AnnouncementContextSetter> contextSetter;
    Runtime::Ref<Runtime::Image> laurelImage;
    Runtime::Ref<Runtime::Image> trophyImage;
    Runtime::Ref<Runtime::Image> trophyText;
    Runtime::Color bronzeMaterial = Runtime::Color::FromRgba8(0xCD, 0x7F, 0x32);
    Runtime::Color silverMaterial = Runtime::Color::FromRgba8(0xC0, 0xC0, 0xC8);
    Runtime::Color goldMaterial = Runtime::Color::FromRgba8(0xFF, 0xC1, 0x07);
    std::shared_ptr<const Runtime::Sprite> bronzeTrophyText;
    std::shared_ptr<const Runtime::Sprite> silverTrophyText;
    std::shared_ptr<const Runtime::Sprite> goldTrophyText;
    std::shared_ptr<IDebug> iDebug;

    // Steps of the sequence that the trophy card does not need.
    void TriggerAnimation() {}
    void PlayAudio() {}

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
};

}  // namespace Tarnwick::Spades
