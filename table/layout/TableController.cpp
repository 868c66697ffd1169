/*
 * Holds the scene's table and lets other code reach its rectangle, picture and logo through one
 * slot. BuildTableTop makes the object with its parts and wires them together; Awake claims the
 * slot or removes the newcomer.
 */
#include "table/layout/TableController.h"

#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace Tarnwick::Spades {

void TableController::Awake() {
    if (InstanceSlot() && InstanceSlot().Get() != this) {
        // Only this component is removed; its object and the other components on it stay.
        Runtime::Destroy(*this);
        return;
    }
    InstanceSlot() = Runtime::Ref<TableController>(this);
    if (_tableLogoImage) _tableLogoImage->GetGameObject().SetActive(false);
}

TableController& TableController::BuildTableTop(Runtime::GameObject& parent) {
    // Lives until the function returns, so it spans the wiring of the references as well as the
    // creation of the components.
    Runtime::SceneManager::AwakeDeferral deferral;
    auto& top = Runtime::GameObject::Create("TableTop", &parent);
    top.GetTransform().StretchToParent();
    auto& image = top.AddComponent<Runtime::Image>();
    image.SetRaycastTarget(false);
    auto& follower = top.AddComponent<UIHelpers::TableImageController>();
    follower.image = Runtime::Ref<Runtime::Image>(&image);
    auto& table = top.AddComponent<TableController>();
    table.tableTransform = RectRef(&top.GetTransform());
    table.tableImage = Runtime::Ref<Runtime::Image>(&image);
    table.tableImageController = Runtime::Ref<UIHelpers::TableImageController>(&follower);
    return table;
}

void TableController::ChangeBackgroundTemporarily(std::shared_ptr<const Runtime::Sprite> newSprite) {
    // The follower has first call on the picture, and the image is set directly only when there is
    // none.
    if (auto* follower = tableImageController.Get())
        follower->ChangeBackgroundTemporarily(std::move(newSprite));
    else if (auto* image = tableImage.Get())
        image->SetSprite(std::move(newSprite));
}

void TableController::ShowTemporaryTableLogo(std::shared_ptr<const Runtime::Sprite> sprite) {
    // BuildTableTop assigns no logo image, so on such a table this does nothing until one is set.
    if (!_tableLogoImage) return;
    _tableLogoImage->SetSprite(std::move(sprite));
    _tableLogoImage->GetGameObject().SetActive(true);
}

}  // namespace Tarnwick::Spades
