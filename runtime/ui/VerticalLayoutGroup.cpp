/*
 * Hands each of the four layout calls to one of two shared routines, passing the axis that the
 * call is about.
 */
#include "runtime/ui/VerticalLayoutGroup.h"

namespace Runtime {

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() { CalculateAlongAxis(Axis::Horizontal); }
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalculateAlongAxis(Axis::Vertical); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(Axis::Horizontal); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(Axis::Vertical); }

}  // namespace Runtime
