#pragma once

#include <string>

#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// The link to the game's store page. The store links are deep links of the phone stores, which a
// desktop cannot open: where the platform's opener takes only web addresses the link hides itself
// rather than offer a button that does nothing.
class OpenURLWidget : public Runtime::Component {
public:
    // Template values.
    std::string androidURL;
    std::string iOSURL;

    // The address this platform would open; empty when it has none it can open.
    std::string PlatformURL() const;
    void OpenPlatformURL();

protected:
    void Awake() override;
};

}  // namespace Tarnwick::Spades
