#include "meta/profile/OpenURLWidget.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/UrlOpener.h"
#include "runtime/scene/GameObject.h"

namespace Tarnwick::Spades {

std::string OpenURLWidget::PlatformURL() const {
    // The desktop opener hands on web addresses only; the store's deep link is no such address.
    return Runtime::XdgUrlOpener::IsWebUrl(androidURL) ? androidURL : std::string();
}

void OpenURLWidget::Awake() {
    if (PlatformURL().empty()) GetGameObject().SetActive(false);
}

void OpenURLWidget::OpenPlatformURL() {
    const std::string url = PlatformURL();
    if (url.empty()) {
        Runtime::PlatformLog::Warning("OpenURLWidget: the store link \"" + androidURL +
                                      "\" cannot be opened on this platform");
        return;
    }
    Runtime::UrlOpener::Current()->Open(url);
}

}  // namespace Tarnwick::Spades
