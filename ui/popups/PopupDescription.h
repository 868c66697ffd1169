#pragma once

#include <string>

#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

class PopupBase;

// How a popup reads in the popup system's log lines: its object's name and type, as "Name (PopupBase)";
// empty for none.
std::string DescribeQueueEntry(const Runtime::Ref<PopupBase>& popup);
std::string DescribePopup(const PopupBase* popup);

}  // namespace Tarnwick::Spades
