#pragma once

#include <memory>
#include <string_view>

#include "foundation/core/ProcessState.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "ui/cosmetics/TableImageController.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// The table itself: its rectangle, its image (the chosen table back, followed by tableImageController)
// and a logo shown for special games. The first one made stays the table's until it is destroyed.
class TableController : public Runtime::Component {
public:
    RectRef tableTransform;
    Runtime::Ref<Runtime::Image> tableImage;
    Runtime::Ref<UIHelpers::TableImageController> tableImageController;
    Runtime::Ref<Runtime::Image> _tableLogoImage;

    static TableController* Instance() { return InstanceSlot().Get(); }

    // The table top stretched over `parent`: the chosen table back's picture, hidden while the choice has
    // none, so that what `parent` draws beneath (the felt) shows instead.
    static TableController& BuildTableTop(Runtime::GameObject& parent);

    void ShowTemporaryTableLogo(std::shared_ptr<const Runtime::Sprite> sprite);
    // Another picture on the table until the chosen table changes (a daily deal's own table).
    void ChangeBackgroundTemporarily(std::shared_ptr<const Runtime::Sprite> newSprite);

protected:
    void Awake() override;

private:
    // The table of the running scene.
    struct InstanceState {
        static constexpr std::string_view Name = "TableController";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        Runtime::Ref<TableController> _instance;
    };
    static Runtime::Ref<TableController>& InstanceSlot() { return ProcessState::Of<InstanceState>()._instance; }
};

}  // namespace Tarnwick::Spades
