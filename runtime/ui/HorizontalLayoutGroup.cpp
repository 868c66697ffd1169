/*
 * Forwards each layout pass to the shared row-or-column code with the matching axis; the false
 * given to the base constructor makes children follow one another horizontally.
 */
#include "runtime/ui/HorizontalLayoutGroup.h"

namespace Runtime {

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() { CalculateAlongAxis(Axis::Horizontal); }
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalculateAlongAxis(Axis::Vertical); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(Axis::Horizontal); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(Axis::Vertical); }

}  // namespace Runtime
