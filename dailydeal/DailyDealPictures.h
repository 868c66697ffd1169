#pragma once

#include <memory>
#include <string_view>

#include "runtime/render/Sprite.h"

namespace Tarnwick {

// The daily deal's pictures, shipped under resources/Pictures/DailyDeal/ (drawn by
// scripts/make_pictures.py): the two stamps a deal can earn, their broken halves for a lost deal, the
// red cross over them, and the felt and logo the table wears during a deal. Each is read once per run;
// a missing file is logged once and gives no picture. Main thread.
class DailyDealPictures {
public:
    enum class Picture {
        StampRegular,   // a past day's deal
        StampJeweled,   // today's deal
        StampRegularBrokenLeft,
        StampRegularBrokenRight,
        StampJeweledBrokenLeft,
        StampJeweledBrokenRight,
        RedCross,
        DealTable,
        DealTableLogo,
    };

    static std::shared_ptr<const Runtime::Sprite> Get(Picture picture);
    // The stamp of a deal: jeweled for today's, regular for a past day's.
    static std::shared_ptr<const Runtime::Sprite> Stamp(bool jeweled) {
        return Get(jeweled ? Picture::StampJeweled : Picture::StampRegular);
    }
    static std::string_view FileOf(Picture picture);
};

}  // namespace Tarnwick
