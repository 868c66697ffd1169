#include "table/layout/TableController.h"

#include "runtime/scene/GameObject.h"

namespace Tarnwick::Spades {

void TableController::Awake() {
    if (InstanceSlot() && InstanceSlot().Get() != this) {
        Runtime::Destroy(*this);
        return;
    }
    InstanceSlot() = Runtime::Ref<TableController>(this);
    if (_tableLogoImage) _tableLogoImage->GetGameObject().SetActive(false);
}

void TableController::ShowTemporaryTableLogo(std::shared_ptr<const Runtime::Sprite> sprite) {
    if (!_tableLogoImage) return;
    _tableLogoImage->SetSprite(std::move(sprite));
    _tableLogoImage->GetGameObject().SetActive(true);
}

}  // namespace Tarnwick::Spades
