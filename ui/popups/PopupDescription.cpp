/*
 * Builds the popup text for log lines; the handle version passes its pointer on, so an empty
 * handle and a null pointer both give an empty string.
 */
#include "ui/popups/PopupDescription.h"

#include <typeinfo>

#include "foundation/core/TypeName.h"
#include "runtime/scene/GameObject.h"
#include "ui/popups/PopupBase.h"

namespace Tarnwick::Spades {

std::string DescribeQueueEntry(const Runtime::Ref<PopupBase>& popup) { return DescribePopup(popup.Get()); }

std::string DescribePopup(const PopupBase* popup) {
    if (popup == nullptr) return {};
    std::string type = detail::DottedTypeName(typeid(*popup));
    // Drops the namespaces: "A.B.PopupBase" becomes "PopupBase".
    if (const auto dot = type.rfind('.'); dot != std::string::npos) type = type.substr(dot + 1);
    return popup->GetGameObject().Name() + " (" + type + ")";
}

}  // namespace Tarnwick::Spades
