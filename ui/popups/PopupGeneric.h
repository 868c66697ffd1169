#pragma once

#include "ui/popups/PopupBase.h"

namespace Tarnwick::Spades {

// A popup whose template needs no code of its own (the developer console window is one).
class PopupGeneric : public PopupBase {};

}  // namespace Tarnwick::Spades
