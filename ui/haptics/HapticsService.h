#pragma once

#include "ui/haptics/HapticsManager.h"
#include "ui/haptics/VibrationType.h"

namespace Tarnwick {

// The service-locator face of the haptics component. The locator holds its services for good while the
// component belongs to its scene object, so the locator gets this forwarder, which drops a request
// when no live HapticsManager exists instead of calling into a destroyed one.
class HapticsService {
public:
    bool IsVibrationEnabled() const {
        const HapticsManager* manager = HapticsManager::Instance();
        return manager && manager->IsVibrationEnabled();
    }
    void PlayVibration(VibrationType targetType) const {
        if (HapticsManager* manager = HapticsManager::Instance()) manager->PlayVibration(targetType);
    }
    void PlayDebugVibration(VibrationType targetType) const {
        if (HapticsManager* manager = HapticsManager::Instance()) manager->PlayDebugVibration(targetType);
    }
};

}  // namespace Tarnwick
