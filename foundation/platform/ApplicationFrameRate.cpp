/*
 * Keeps the requested frame rate in one process-wide variable, which starts at the platform
 * default until SetTarget replaces it.
 */
#include "foundation/platform/ApplicationFrameRate.h"

namespace Tarnwick {

namespace {
int targetFrameRate = ApplicationFrameRate::PlatformDefault;
}  // namespace

int ApplicationFrameRate::Target() { return targetFrameRate; }

void ApplicationFrameRate::SetTarget(int framesPerSecond) { targetFrameRate = framesPerSecond; }

}  // namespace Tarnwick
