#pragma once

#include <memory>

#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// The table itself: its rectangle, its image and a logo shown for special games. The first one made
// stays the table's until it is destroyed.
class TableController : public Runtime::Component {
public:
    RectRef tableTransform;
    Runtime::Ref<Runtime::Image> tableImage;
    Runtime::Ref<Runtime::Image> _tableLogoImage;

    static TableController* Instance() { return _instance.Get(); }

    void ShowTemporaryTableLogo(std::shared_ptr<const Runtime::Sprite> sprite);

protected:
    void Awake() override;

private:
    static inline Runtime::Ref<TableController> _instance;
};

}  // namespace Tarnwick::Spades
