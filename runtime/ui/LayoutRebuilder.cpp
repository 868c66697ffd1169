#include "runtime/ui/LayoutRebuilder.h"

namespace Runtime {

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform&) {}
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform&) {}
bool LayoutRebuilder::RebuildPending() { return false; }

}  // namespace Runtime
