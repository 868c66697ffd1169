/*
 * Looks up colours and pictures in one card style and remembers each answer for the rest of the
 * run. Initialize has to find a style first; after that a lookup goes to its map, falls back to a
 * search of the style's lists and stores a copy of what it found. The state sits in one CacheState
 * held by ProcessState, so all callers share it. Lookups that need the style throw
 * std::logic_error when asked too early, while a style that lacks the entry gives CardStyleError.
 */
#include "table/cards/CardParametersCache.h"

#include <string_view>

#include "foundation/core/ProcessState.h"
#include "table/cards/DefaultCardStyle.h"

namespace Tarnwick::Spades {

namespace {
// The card style is shipped data, read once and used by every table after it.
struct CacheState {
    static constexpr std::string_view Name = "CardParametersCache";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    // Empty until Initialize finds the style. Once filled it is not replaced, because the maps
    // below hold answers taken from it.
    std::optional<CardStyleParametres> style;
    // Keyed by a single letter, so a scheme serving "DH" is held twice once both D and H were
    // asked for.
    std::map<char, CardColorScheme> schemes;
    // Suit, rank and face-card pictures share this map, so their ids ("H", "10", "JH") must not
    // coincide: the kind looked up first would answer for the other.
    std::map<std::string, std::string, std::less<>> sprites;
};

CacheState& State() { return ProcessState::Of<CacheState>(); }
}  // namespace

std::optional<CardStyleParametres>& CardParametersCache::Style() { return State().style; }

std::map<char, CardColorScheme>& CardParametersCache::SchemesBySuit() { return State().schemes; }

std::map<std::string, std::string, std::less<>>& CardParametersCache::SpritesById() { return State().sprites; }

Runtime::Task<> CardParametersCache::Initialize() {
    if (!Style()) Initialize(DefaultCardStyle::Styles());
    co_return;
}

void CardParametersCache::Initialize(const std::vector<CardStyleParametres>& styles) {
    if (Style()) return;
    for (const auto& style : styles)
        if (style.cardStyleID == DefaultStyleId) Style() = style;
}

// The text in `what` opens the error message, so it has to read as the subject of "was asked for".
const CardStyleParametres& CardParametersCache::Require(const char* what) {
    if (!Style()) throw std::logic_error(std::string(what) + " was asked for before a card style was loaded");
    return *Style();
}

const CardColorScheme& CardParametersCache::CardColorSchemeBySuit(char suitID) {
    auto& schemes = SchemesBySuit();
    if (auto it = schemes.find(suitID); it != schemes.end()) return it->second;
    // 'H' matches the scheme with "DH", and the first match ends the search. A std::map keeps its
    // nodes in place, so the returned reference survives later insertions.
    for (const auto& data : Require("A colour scheme").colorCardSchemeDatas)
        if (data.colorSiutsId.find(suitID) != std::string::npos)
            return schemes.emplace(suitID, data.cardColorScheme).first->second;
    throw CardStyleError(std::string("The card style has no colour scheme for the suit '") + suitID + "'");
}

// Finds just the ids that a picture getter has already stored, without searching the style. On a
// miss cardSprite keeps its old value.
bool CardParametersCache::CheckSprite(const std::string& spriteID, std::string& cardSprite) {
    const auto& sprites = SpritesById();
    auto it = sprites.find(spriteID);
    if (it == sprites.end()) return false;
    cardSprite = it->second;
    return true;
}

namespace {

// The first or last entry with the id; null when there is none.
const CardSprite* Find(const std::vector<CardSprite>& sprites, const std::string& id, bool last) {
    const CardSprite* found = nullptr;
    for (const auto& sprite : sprites) {
        if (sprite.spriteID != id) continue;
        found = &sprite;
        if (!last) break;
    }
    return found;
}

}  // namespace

const std::string& CardParametersCache::GetSuitSprite(char suitID) {
    const std::string id(1, suitID);
    auto& sprites = SpritesById();
    if (auto it = sprites.find(id); it != sprites.end()) return it->second;
    // Of two pictures for one suit the last wins, as for face cards; ranks take the first.
    const CardSprite* found = Find(Require("A suit picture").cardSuitSprites, id, true);
    if (!found) throw CardStyleError("The card style has no suit picture for '" + id + "'");
    return sprites.emplace(id, found->cardSprite).first->second;
}

const std::string& CardParametersCache::GetRankSprite(const std::string& rankID) {
    auto& sprites = SpritesById();
    if (auto it = sprites.find(rankID); it != sprites.end()) return it->second;
    const CardSprite* found = Find(Require("A rank picture").cardRankSpites, rankID, false);
    if (!found) throw CardStyleError("The card style has no rank picture for '" + rankID + "'");
    return sprites.emplace(rankID, found->cardSprite).first->second;
}

const std::string& CardParametersCache::GetSpecialRankSprite(const std::string& rankID) {
    auto& sprites = SpritesById();
    if (auto it = sprites.find(rankID); it != sprites.end()) return it->second;
    const CardSprite* found = Find(Require("A face-card picture").specialRankSprites, rankID, true);
    if (!found) throw CardStyleError("The card style has no face-card picture for '" + rankID + "'");
    return sprites.emplace(rankID, found->cardSprite).first->second;
}

const CardStyleParametres* CardParametersCache::CardStyleParameters() { return Style() ? &*Style() : nullptr; }

bool CardParametersCache::IsOnlySuitSprite() { return Style() && Style()->isOnlySuitSprite; }

const std::string& CardParametersCache::CardFrontTemplate() { return Require("The card front").cardFrontTemplate; }

FontParametres CardParametersCache::FontParametr() { return Style() ? Style()->fontParametres : FontParametres{}; }

}  // namespace Tarnwick::Spades
