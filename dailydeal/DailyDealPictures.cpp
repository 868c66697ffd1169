/*
 * Turns a picture's enumerator into a sprite, reading its PNG on the first request and answering
 * later ones from a map kept for the whole process. Get looks in the map, asks FileOf for the
 * path, finds and decodes the file, and stores whatever came out. A failed read is stored as a
 * null sprite, so callers must be ready for null.
 */
#include "dailydeal/DailyDealPictures.h"

#include <map>
#include <string>

#include "foundation/core/ProcessState.h"
#include "runtime/io/Resources.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/render/Texture.h"

namespace Tarnwick {

namespace {

// The map shares ownership, so a loaded sprite stays alive even when no caller holds it any more.
struct PictureCache {
    static constexpr std::string_view Name = "DailyDealPictures";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    std::map<DailyDealPictures::Picture, std::shared_ptr<const Runtime::Sprite>> loaded;
};

}  // namespace

std::string_view DailyDealPictures::FileOf(Picture picture) {
    switch (picture) {
        case Picture::StampRegular: return "Pictures/DailyDeal/stampRegular.png";
        case Picture::StampJeweled: return "Pictures/DailyDeal/stampJeweled.png";
        case Picture::StampRegularBrokenLeft: return "Pictures/DailyDeal/stampRegularBrokenLeft.png";
        case Picture::StampRegularBrokenRight: return "Pictures/DailyDeal/stampRegularBrokenRight.png";
        case Picture::StampJeweledBrokenLeft: return "Pictures/DailyDeal/stampJeweledBrokenLeft.png";
        case Picture::StampJeweledBrokenRight: return "Pictures/DailyDeal/stampJeweledBrokenRight.png";
        case Picture::RedCross: return "Pictures/DailyDeal/redCross.png";
        case Picture::DealTable: return "Pictures/DailyDeal/dealTable.png";
        case Picture::DealTableLogo: return "Pictures/DailyDeal/dealTableLogo.png";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return {};
}

std::shared_ptr<const Runtime::Sprite> DailyDealPictures::Get(Picture picture) {
    auto& cache = ProcessState::Of<PictureCache>().loaded;
    // The entry found may be null: a picture that failed before is not tried again.
    if (auto found = cache.find(picture); found != cache.end()) return found->second;
    const std::string file(FileOf(picture));
    std::shared_ptr<const Runtime::Sprite> sprite;
    if (auto located = Runtime::Resources::Find(file)) {
        // The sprite is named by its path without the four characters of ".png":
        // "Pictures/DailyDeal/redCross.png" gives "Pictures/DailyDeal/redCross".
        if (auto texture = Runtime::Texture::LoadPng(*located))
            sprite = Runtime::Sprite::Create(file.substr(0, file.size() - 4), std::move(texture));
        else
            Runtime::PlatformLog::Error("DailyDealPictures: [" + file + "] could not be read; no picture");
    } else {
        Runtime::PlatformLog::Error("DailyDealPictures: [" + file + "] is not among the shipped resources; no picture");
    }
    // Kept even when missing: the error is said once.
    cache.emplace(picture, sprite);
    return sprite;
}

}  // namespace Tarnwick
