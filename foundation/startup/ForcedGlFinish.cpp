#include "foundation/startup/ForcedGlFinish.h"

#include "foundation/platform/GfxPluginForcedGlFinish.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace Tarnwick::Plugins {

namespace {
// Looked up once, at the first event: the plug-in may not be loaded before rendering starts.
GfxPluginForcedGlFinish::RenderEventFunc (*glFinishLookup)() = nullptr;
}  // namespace

bool ForcedGlFinish::ShouldIssue(std::int64_t frame, int threshold) {
    if (threshold == Never) return false;
    if (threshold < 0) return true;
    return frame % threshold == 0;
}

void ForcedGlFinish::Awake() {
    if (Runtime::SystemInformation::Facts().platform != Runtime::RuntimePlatform::Android) {
        Runtime::Destroy(GetGameObject());
        return;
    }
    // Only a root can be kept across loads; a nested one lives with its parent.
    if (GetGameObject().Parent() == nullptr) Runtime::DontDestroyOnLoad(GetGameObject());
}

Runtime::Task<> ForcedGlFinish::Start() {
    for (std::int64_t frame = 1;; ++frame) {
        co_await Runtime::EndOfFrame();
        const bool issue = ShouldIssue(frame, _threshold);
        if (issue) IssueEvent();
    }
}

void ForcedGlFinish::IssueEvent() {
    if (glFinishLookup == nullptr) glFinishLookup = &GfxPluginForcedGlFinish::GetGlFinishFunc;
    GfxPluginForcedGlFinish::IssuePluginEvent(glFinishLookup(), GfxPluginForcedGlFinish::GlFinishEventId);
    ++_issued;
}

}  // namespace Tarnwick::Plugins
